// Hooks for tests that follow what assistive technology is told of a control while it is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TControl;
class TCustomEdit;

// One accessibility event, as the platform's bridge is given it.
struct TAccessibleEventReading {
  std::string Kind;      // as Qt names it ("TextInserted", "TextRemoved", "TextCaretMoved", ...)
  int32_t Offset = -1;   // where the text changed; the cursor of a caret or selection event
  std::string Removed;   // the text a text event takes out
  std::string Inserted;  // the text a text event puts in
  int32_t SelectionStart = -1;
  int32_t SelectionEnd = -1;
  std::string Value;  // of a value event
};
// From now on every accessibility event raised by AOf's windows (the windows inside it included) is
// added to AInto as the bridge would be given it, in its place, until the recording stops. The
// toolkit raises none unless assistive technology is on.
void RecordAccessibleEvents(TControl& AOf, std::vector<TAccessibleEventReading>& AInto);
void StopRecordingAccessibleEvents();

// What assistive technology reads from an edit's text field through its text interface, offsets
// counted as it counts them.
struct TAccessibleTextReading {
  std::string Role;  // as the back end names it ("EditableText")
  bool Password = false;
  bool Editable = false;
  std::string Value;
  std::string Text;  // all of it
  int32_t CharacterCount = 0;
  int32_t Cursor = 0;
  int32_t SelectionCount = 0;
  int32_t SelectionStart = 0;
  int32_t SelectionEnd = 0;
};
TAccessibleTextReading ReadAccessibleText(TCustomEdit& AEdit);

// A piece of an edit's text as assistive technology steps through it: a character, a word, a
// sentence, a paragraph, a line or all of it; the one at an offset, or the one before or after it.
enum TTextPiece { tpCharacter, tpWord, tpSentence, tpParagraph, tpLine, tpAll };
enum TPieceSide { psBefore, psAt, psAfter };
struct TAccessiblePiece {
  int32_t Start = -1;  // -1 to -1: there is none
  int32_t End = -1;
  std::string Text;
};
TAccessiblePiece ReadAccessiblePiece(TCustomEdit& AEdit, int32_t AOffset, TTextPiece APiece,
                                     TPieceSide ASide);
// Assistive technology puts AEdit's cursor at AOffset, or selects from AStart to AEnd.
void SetAccessibleCursor(TCustomEdit& AEdit, int32_t AOffset);
void SetAccessibleSelection(TCustomEdit& AEdit, int32_t AStart, int32_t AEnd);
// Assistive technology writes AText (UTF-8) over AEdit's text from AStart to AEnd; false when the
// edit offers it no way to write.
bool ReplaceAccessibleText(TCustomEdit& AEdit, int32_t AStart, int32_t AEnd, const std::string& AText);
