// Inside the layer only: the masked (password) mode of a line edit.
#pragma once

#include <QChar>
#include <QString>

class QLineEdit;

namespace qtbackend {

// Makes AEdit, whenever it is in password mode, work on whole characters: it shows one mask
// character per character of its text, its cursor, selections and deletions never split a
// character outside the basic plane, and no insertion at its length limit ends in half of one.
// (Qt's masked line edit counts UTF-16 units, so such a character would show two masks and could be
// cut in half.) Calling it again does nothing.
void MaskWholeCharacters(QLineEdit* AEdit);
// Undoes MaskWholeCharacters: AEdit is Qt's own masked line edit again, one mask per UTF-16 unit
// (what tests compare the masked entry with).
void MaskUtf16Units(QLineEdit* AEdit);
// Puts AText in place of AEdit's selection, or at its cursor, as if typed: a masked entry at its
// length limit takes the whole characters that fit.
void InsertAsTyped(QLineEdit* AEdit, const QString& AText);

// The start of AText that an entry limited to AUnits UTF-16 units holds: as many units as fit, less
// the first half of a character whose second half does not.
QString WholeCharactersWithin(const QString& AText, qsizetype AUnits);

// The number of characters in front of the UTF-16 position APosition of AText, and the UTF-16
// position in front of the character with index ACharacter (0 before the first, the end past the
// last).
int CharactersBefore(const QString& AText, int APosition);
int PositionOfCharacter(const QString& AText, int ACharacter);

// The mask character AEdit's style shows for each character of a password.
QChar MaskOf(const QLineEdit& AEdit);
// What a masked entry shows for AText: AMask once per character.
QString MaskedText(const QString& AText, QChar AMask);

}  // namespace qtbackend
