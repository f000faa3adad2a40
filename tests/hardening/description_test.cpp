// A damaged stored description of the window stops start-up with a clear error naming what is wrong,
// in process (Application.CreateForm raises, leaves no form behind) and through the program (a
// message on stderr, a failure status, no crash, no window).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <typeinfo>

#include "child_process.h"
#include "formreader.h"
#include "forms.h"
#include "window.h"

namespace {

// Holds the stored description of TMainForm and lets each test register damaged versions of it
// through Create; TearDown puts the stored text back so no damage carries into the next test.
class DamagedDescription : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { PrepareApplication(); }
  void SetUp() override {
    // Pins the screen density before every test so each description is read under the same
    // scaling.
    Screen.SetPixelsPerInch(96);
    // Kept as an owned std::string, so the original text is still there after RegisterResource
    // replaces the registered one.
    Stored = std::string(FindResource("TMainForm"));
    // Every test damages this text, so an empty one would prove nothing; SetUp stops here instead.
    ASSERT_FALSE(Stored.empty());
  }
  void TearDown() override {
    // TearDown runs even after a failed ASSERT, so the stored description is restored before the
    // form is freed.
    RegisterResource("TMainForm", Stored);
    // Deleting a null pointer does nothing, so this also holds when Create has already freed the
    // form.
    delete MainForm;
    MainForm = nullptr;
  }

  // The message of the error that stops CreateForm with ADescription, or what went wrong instead.
  struct TOutcome {
    // Created and ReadError are never both true; when both are false, Message names the type of
    // the unexpected std::exception that stopped creation.
    bool Created = false;
    bool ReadError = false;  // EReadError or EResNotFound
    std::string Message;
  };
  // Registers ADescription, tries to build the form and sorts the result into three cases. An
  // exception not derived from std::exception leaves Create and fails the test.
  TOutcome Create(const std::string& ADescription) {
    RegisterResource("TMainForm", ADescription);
    TOutcome outcome;
    try {
      Application.CreateForm(MainForm);
      outcome.Created = true;
    } catch (const EReadError& E) {
      outcome.ReadError = true;
      outcome.Message = E.what();
    } catch (const EResNotFound& E) {
      outcome.ReadError = true;
      outcome.Message = E.what();
    } catch (const std::exception& E) {
      outcome.Message = std::string("unexpected ") + typeid(E).name() + ": " + E.what();
    }
    // A built form is freed at once, so the next call starts with MainForm null. A failed build
    // must not have set it; EXPECT rather than ASSERT, so the outcome is still returned and
    // checked.
    if (outcome.Created) {
      delete MainForm;
      MainForm = nullptr;
    } else {
      EXPECT_EQ(MainForm, nullptr) << "a failed creation left the form reference set";
    }
    return outcome;
  }

  std::string Stored;
};

// ---- One fault at a time -----------------------------------------------------------------------------

struct TDamage {
  const char* Name;
  const char* Stored;    // a text of MainFormU.form
  const char* Damaged;   // what replaces it
  // A nullptr entry is skipped, so a case may require only one name.
  const char* Named[2];  // what the message must name
};

// Lets gtest show a case by its Name in failure output instead of its raw fields.
void PrintTo(const TDamage& ADamage, std::ostream* AOut) { *AOut << ADamage.Name; }

class DamagedDescriptionCase : public DamagedDescription, public ::testing::WithParamInterface<TDamage> {};

TEST_P(DamagedDescriptionCase, CreateFormStopsWithAnErrorNamingTheFault) {
  const TDamage& damage = GetParam();
  std::string text = Stored;
  // Only the first match is damaged; "Left = 292", for example, changes the first control stored
  // with that Left and leaves any later one intact.
  const size_t at = text.find(damage.Stored);
  ASSERT_NE(at, std::string::npos) << "MainFormU.form no longer holds " << damage.Stored;
  text.replace(at, std::string(damage.Stored).size(), damage.Damaged);

  const TOutcome outcome = Create(text);
  // On failure this says either that the damage went unnoticed or which other exception appeared.
  ASSERT_TRUE(outcome.ReadError) << (outcome.Created ? "the damaged description was read" : outcome.Message);
  // Every single fault must be reported with the form's name and the line where reading stopped.
  EXPECT_NE(outcome.Message.find("TMainForm: line "), std::string::npos) << outcome.Message;
  for (const char* named : damage.Named) {
    if (named != nullptr) {
      EXPECT_NE(outcome.Message.find(named), std::string::npos) << outcome.Message;
    }
  }
}

// Each case is named after its Name field, which must therefore be a valid gtest name: letters,
// digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedDescriptionCase,
    ::testing::Values(
        // Bad values: each names the property and the value or what was expected.
        TDamage{"UnknownEnumerator", "Shape = bsFrame", "Shape = bsOval", {"Bevel1.Shape", "bsOval"}},
        TDamage{"UnknownSetElement",
                "[biSystemMenu, biMinimize]",
                "[biSystemMenu, biMinimise]",
                {"BorderIcons", "biMinimise"}},
        TDamage{"StringForANumber", "Width = 960", "Width = 'wide'", {"txtPublicIpAddress.Width", "integer"}},
        TDamage{"NumberOutOfRange", "Left = 292", "Left = 4294967296", {"BarcodeQR1.Left", "out of range"}},
        TDamage{"NumberTooLarge", "Left = 292", "Left = 99999999999999999999", {"number too large", nullptr}},
        TDamage{
            "NotABoolean", "ParentColor = False", "ParentColor = Maybe", {"BarcodeQR1.ParentColor", "Maybe"}},
        TDamage{"TwoPasswordCharacters",
                "PasswordChar = '*'",
                "PasswordChar = '**'",
                {"txtSqlPassword.PasswordChar", nullptr}},
        TDamage{"NumberForAText", "Text = 'TBarcodeQR'", "Text = 12", {"BarcodeQR1.Text", "string"}},
        TDamage{"ZeroDesignDensity", "DesignTimePPI = 192", "DesignTimePPI = 0", {"DesignTimePPI", "0"}},
        TDamage{
            "HandlerAsString", "OnCreate = FormCreate", "OnCreate = 'FormCreate'", {"OnCreate", "handler"}},
        TDamage{"ValueMissing",
                "Height = 32\n    Top = 424",
                "Height = \n    Top = 424",
                {"Label1.Height", nullptr}},
        // Strings that do not end.
        TDamage{"UnterminatedString",
                "Caption = 'Your project name'",
                "Caption = 'Your project name",
                {"unterminated string", nullptr}},
        TDamage{"UnterminatedAtTheEnd",
                "Caption = 'Kestro Tovarin Setup'",
                "Caption = 'Kestro Tovarin Setup\nend\n",
                {"unterminated string", nullptr}},
        // Characters the syntax does not have.
        TDamage{"NulInTheText",
                "Shape = bsFrame",
                std::string_view("Shape = \0bsFrame", 16).data(),
                {"Bevel1.Shape", nullptr}},
        TDamage{"StrayBracket", "Shape = bsFrame", "Shape = ]", {"unsupported value ']'", nullptr}},
        TDamage{"MissingEquals", "Shape = bsFrame", "Shape bsFrame", {"'='", nullptr}},
        // Structure.
        TDamage{"FormWithoutEnd", "  end\nend", "  end\n", {"MainForm has no 'end'", nullptr}},
        TDamage{"ControlWithoutEnd",
                "    Shape = bsFrame\n  end\n",
                "    Shape = bsFrame\n",
                {"txtProjectName", "Bevel1"}},
        TDamage{"ControlInsideALabel",
                "    ParentFont = False\n  end\n",
                "    ParentFont = False\n    object Inner: TBevel\n    end\n  end\n",
                {"Inner", "Label1"}},
        TDamage{"DuplicateName", "object Label1: TLabel", "object Bevel1: TLabel", {"Bevel1", nullptr}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// ---- Cut short anywhere ---------------------------------------------------------------------------------

TEST_F(DamagedDescription, EveryTruncationAtALineEndIsAnUnexpectedEndOfText) {
  // last is the final non-blank byte. A cut at a newline before it always drops real content,
  // while the trailing newline after the closing end is never treated as a cut.
  const size_t last = Stored.find_last_not_of(" \r\n");
  for (size_t end = Stored.find('\n'); end != std::string::npos && end < last;
       end = Stored.find('\n', end + 1)) {
    SCOPED_TRACE("cut after byte " + std::to_string(end));
    // end + 1 keeps the newline itself, so each cut text ends on a complete line.
    const TOutcome outcome = Create(Stored.substr(0, end + 1));
    ASSERT_TRUE(outcome.ReadError) << (outcome.Created ? "the cut description was read" : outcome.Message);
    EXPECT_NE(outcome.Message.find("end of text"), std::string::npos) << outcome.Message;
  }
}

TEST_F(DamagedDescription, EveryTruncationAnywhereIsAClearReadError) {
  const size_t last = Stored.find_last_not_of(" \r\n");
  // length stops at last, so even the longest prefix still lacks its final non-blank character,
  // such as the closing d of end.
  for (size_t length = 0; length <= last; ++length) {
    SCOPED_TRACE("cut to " + std::to_string(length) + " bytes");
    const TOutcome outcome = Create(Stored.substr(0, length));
    ASSERT_TRUE(outcome.ReadError) << (outcome.Created ? "the cut description was read" : outcome.Message);
    // An empty description is a missing one; any other names the line it stopped at.
    EXPECT_NE(outcome.Message.find(length == 0 ? "TMainForm" : "TMainForm: line "), std::string::npos)
        << outcome.Message;
  }
}

// ---- Damaged at random
// -------------------------------------------------------------------------------------

// Bytes changed, dropped, doubled or swapped at random: the reader either builds a window or stops
// with its own error, and nothing else ever happens (the sanitizer build watches memory and leaks).
TEST_F(DamagedDescription, RandomDamageEitherReadsOrStopsWithAReadError) {
  // A fixed seed makes the same damage happen on every run with the same standard library, so a
  // failing trial can be replayed.
  std::mt19937 random(20241214);
  const std::string noise = "'#$[]=:+-.,/ \n0123456789abcdefghijklmnopqrstuvwxyzTFE\xC3\xA9\x00\xFF";
  int created = 0, stopped = 0;
  for (int trial = 0; trial < 400; ++trial) {
    std::string text = Stored;
    const int damages = std::uniform_int_distribution<int>(1, 3)(random);
    for (int d = 0; d < damages; ++d) {
      // at always falls inside the text, because one trial removes at most 36 of the stored bytes.
      const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(random);
      const char byte = noise[std::uniform_int_distribution<size_t>(0, noise.size() - 1)(random)];
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0: text[at] = byte; break;
        // erase removes fewer than the requested bytes when at is near the end, because the count
        // is cut at the end of the string.
        case 1: text.erase(at, std::uniform_int_distribution<size_t>(1, 12)(random)); break;
        case 2: text.insert(at, 1, byte); break;
        default:
          // substr makes a copy before insert runs, so the slice is placed in front of itself and
          // appears twice in a row.
          text.insert(at, text.substr(at, std::uniform_int_distribution<size_t>(1, 40)(random)));
          break;
      }
    }
    SCOPED_TRACE("trial " + std::to_string(trial));
    const TOutcome outcome = Create(text);
    // Only a built form or the reader's own error is accepted; ASSERT ends the test at the first
    // trial that shows anything else.
    ASSERT_TRUE(outcome.Created || outcome.ReadError) << outcome.Message;
    // The conditional expression is an lvalue, so the increment goes to whichever counter matches
    // the outcome.
    ++(outcome.Created ? created : stopped);
  }
  // At least one stopped text shows that the damage reached the reader. No minimum is set for
  // created, which may stay at zero.
  EXPECT_GT(stopped, 0);
  std::cout << created << " damaged descriptions still read, " << stopped << " stopped\n";
}

// ---- Through the program
// -------------------------------------------------------------------------------------

struct TDamagedProgram {
  const char* Name;
  const char* Path;
  const char* Named[2];
};

void PrintTo(const TDamagedProgram& AProgram, std::ostream* AOut) { *AOut << AProgram.Name; }

class DamagedProgram : public ::testing::TestWithParam<TDamagedProgram> {};

TEST_P(DamagedProgram, StopsAtStartUpWithAMessageAndAFailureStatus) {
  const TDamagedProgram& program = GetParam();
  // The offscreen platform needs no display. After 60 seconds the child is killed, which then
  // fails the Exited check below.
  const TChildResult result = RunChild({program.Path}, {"QT_QPA_PLATFORM=offscreen"}, 60);
  // Exited is false when a signal or the timeout ended the program; Describe says which.
  ASSERT_TRUE(result.Exited) << "the program " << Describe(result) << "\n" << result.Stderr;
  // 1 is the program's failed start-up; a sanitizer build reports leaks or bad memory use otherwise.
  EXPECT_EQ(result.ExitCode, 1) << result.Stderr;
  // A sanitizer build reports leaks and bad memory use on stderr with the word Sanitizer.
  EXPECT_EQ(result.Stderr.find("Sanitizer"), std::string::npos) << result.Stderr;
  // The error message must go only to stderr.
  EXPECT_EQ(result.Stdout, "");
  // Unlike the in-process cases, both Named entries are searched for without a null check, so
  // every program case must fill both.
  for (const char* named : program.Named)
    EXPECT_NE(result.Stderr.find(named), std::string::npos) << "stderr: " << result.Stderr;
}

// Built with the descriptions of CMakeLists.txt.
INSTANTIATE_TEST_SUITE_P(
    Programs, DamagedProgram,
    ::testing::Values(TDamagedProgram{"BadValue", BROVIK_DAMAGED_bad_value, {"Bevel1.Shape", "bsOval"}},
                      TDamagedProgram{"UnterminatedString",
                                      BROVIK_DAMAGED_unterminated_string,
                                      {"unterminated string", "TMainForm: line "}},
                      TDamagedProgram{"Truncated",
                                      BROVIK_DAMAGED_truncated,
                                      {"unexpected end of text", "TMainForm: line "}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
