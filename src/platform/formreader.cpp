#include "formreader.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <set>

#include "controls.h"
#include "extctrls.h"
#include "forms.h"
#include "stdctrls.h"

// ---- Values ----------------------------------------------------------------------------------------

TPropertyValue TPropertyValue::Integer(int64_t AValue) {
  TPropertyValue V;
  V.FKind = pvInteger;
  V.FInteger = AValue;
  return V;
}

TPropertyValue TPropertyValue::String(std::string AValue) {
  TPropertyValue V;
  V.FKind = pvString;
  V.FText = std::move(AValue);
  return V;
}

TPropertyValue TPropertyValue::Ident(std::string AValue) {
  TPropertyValue V;
  V.FKind = pvIdent;
  V.FText = std::move(AValue);
  return V;
}

TPropertyValue TPropertyValue::Set(std::vector<std::string> AItems) {
  TPropertyValue V;
  V.FKind = pvSet;
  V.FItems = std::move(AItems);
  return V;
}

void TPropertyValue::WrongKind(const char* AExpected) const {
  std::string Found;
  switch (FKind) {
    case pvInteger: Found = "the number " + std::to_string(FInteger); break;
    case pvString: Found = "a string"; break;
    case pvIdent: Found = "the identifier " + FText; break;
    case pvSet: Found = "a set"; break;
  }
  throw EReadError(std::string("expected ") + AExpected + ", found " + Found);
}

void TPropertyValue::BadEnumerator(const std::string& AIdent) const {
  throw EReadError("unknown value " + AIdent);
}

int32_t TPropertyValue::AsInteger() const {
  if (FKind != pvInteger) WrongKind("an integer");
  if (FInteger < std::numeric_limits<int32_t>::min() || FInteger > std::numeric_limits<int32_t>::max())
    throw EReadError("the number " + std::to_string(FInteger) + " is out of range");
  return static_cast<int32_t>(FInteger);
}

const std::string& TPropertyValue::AsString() const {
  if (FKind != pvString) WrongKind("a string");
  return FText;
}

const std::string& TPropertyValue::AsIdent() const {
  if (FKind != pvIdent) WrongKind("an identifier");
  return FText;
}

bool TPropertyValue::AsBoolean() const {
  const std::string& Ident = AsIdent();
  std::string Lower(Ident);
  std::transform(Lower.begin(), Lower.end(), Lower.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  if (Lower == "true") return true;
  if (Lower == "false") return false;
  BadEnumerator(Ident);
}

char TPropertyValue::AsChar() const {
  const std::string& Text = AsString();
  if (Text.empty()) return '\0';
  if (Text.size() != 1) throw EReadError("expected one character, found '" + Text + "'");
  return Text[0];
}

TColor TPropertyValue::AsColor() const {
  if (FKind == pvInteger) return static_cast<TColor>(static_cast<uint32_t>(FInteger));
  TColor Color = clBlack;
  if (!IdentToColor(AsIdent(), Color)) BadEnumerator(FText);
  return Color;
}

const std::vector<std::string>& TPropertyValue::AsSet() const {
  if (FKind != pvSet) WrongKind("a set");
  return FItems;
}

// ---- Registry --------------------------------------------------------------------------------------

namespace {

struct TClassEntry {
  std::string Parent;
  TComponentFactory Factory;
  std::map<std::string, TPropertySetter> Properties;
  std::map<std::string, TSubObjectGetter> SubObjects;
  std::map<std::string, TEventInfo> Events;
  std::map<std::string, TFieldSetter> Fields;
  std::map<std::string, TMethodInfo> Methods;
  std::map<std::string, std::string> Unsupported;  // property -> why
};

using TRegistry = std::map<std::string, TClassEntry>;

void RegisterPlatformClasses();

TRegistry& Registry() {
  static TRegistry Table;
  static bool PlatformRegistered = false;
  if (!PlatformRegistered) {
    PlatformRegistered = true;
    RegisterPlatformClasses();
  }
  return Table;
}

TClassEntry& EntryFor(const std::string& AClassName) { return Registry()[AClassName]; }

const TClassEntry* FindEntry(const std::string& AClassName) {
  const TRegistry& Table = Registry();
  const auto It = Table.find(AClassName);
  return It == Table.end() ? nullptr : &It->second;
}

// Looks a member up in the class and its registered ancestors.
template <class Member>
const typename Member::mapped_type* FindInherited(const std::string& AClassName, Member TClassEntry::*AMap,
                                                  const std::string& AName) {
  std::set<std::string> Seen;
  for (const TClassEntry* Entry = FindEntry(AClassName); Entry != nullptr; Entry = FindEntry(Entry->Parent)) {
    const auto& Table = Entry->*AMap;
    const auto It = Table.find(AName);
    if (It != Table.end()) return &It->second;
    if (!Seen.insert(Entry->Parent).second) break;  // a cycle of parents
  }
  return nullptr;
}

}  // namespace

void RegisterClassInfo(const std::string& AClassName, const std::string& AParentName,
                       TComponentFactory AFactory) {
  TClassEntry& Entry = EntryFor(AClassName);
  Entry.Parent = AParentName;
  Entry.Factory = std::move(AFactory);
}

void RegisterPropertyInfo(const std::string& AClassName, const std::string& AProperty,
                          TPropertySetter ASetter) {
  EntryFor(AClassName).Properties[AProperty] = std::move(ASetter);
}

void RegisterSubObjectInfo(const std::string& AClassName, const std::string& AProperty,
                           TSubObjectGetter AGetter) {
  EntryFor(AClassName).SubObjects[AProperty] = std::move(AGetter);
}

void RegisterEventInfo(const std::string& AClassName, const std::string& AProperty, TEventInfo AInfo) {
  EntryFor(AClassName).Events.insert_or_assign(AProperty, std::move(AInfo));
}

void RegisterFieldInfo(const std::string& AFormClass, const std::string& AField, TFieldSetter ASetter) {
  EntryFor(AFormClass).Fields[AField] = std::move(ASetter);
}

void RegisterMethodInfo(const std::string& AFormClass, const std::string& AMethod, TMethodInfo AInfo) {
  EntryFor(AFormClass).Methods.insert_or_assign(AMethod, std::move(AInfo));
}

void RegisterUnsupportedInfo(const std::string& AClassName, const std::string& AProperty,
                             const std::string& AReason) {
  EntryFor(AClassName).Unsupported[AProperty] = AReason;
}

bool IsClassRegistered(const std::string& AClassName) { return FindEntry(AClassName) != nullptr; }

// ---- The platform's own published properties -------------------------------------------------------

namespace {

// A size limit or a spacing: a number of pixels, never negative.
int32_t ReadSize(const TPropertyValue& AValue) {
  const int32_t Size = AValue.AsInteger();
  if (Size < 0) throw EReadError("expected a size of 0 or more, found " + std::to_string(Size));
  return Size;
}

// A sub-object class whose properties are all sizes, each written through its setter.
template <class T>
void RegisterSizes(const char* AClassName,
                   std::initializer_list<std::pair<const char*, void (T::*)(int32_t)>> ASetters) {
  RegisterAbstractClass(AClassName, "TPersistent");
  for (const auto& [Name, Setter] : ASetters)
    RegisterProperty<T>(AClassName, Name,
                        [Setter = Setter](T& X, const TPropertyValue& V) { (X.*Setter)(ReadSize(V)); });
}

// A cursor name (crHandPoint) or the number of a cursor the platform knows.
TCursor ReadCursor(const TPropertyValue& AValue) {
  TCursor Cursor = crDefault;
  if (AValue.Kind() == TPropertyValue::pvInteger) {
    Cursor = AValue.AsInteger();
    if (Cursor == crDefault || CursorToIdent(Cursor) != nullptr) return Cursor;
    throw EReadError("unknown cursor " + std::to_string(Cursor));
  }
  if (!IdentToCursor(AValue.AsIdent(), Cursor)) throw EReadError("unknown value " + AValue.AsIdent());
  return Cursor;
}

void RegisterControlProperties() {
  RegisterAbstractClass("TPersistent", "");
  RegisterAbstractClass("TComponent", "TPersistent");
  RegisterProperty<TComponent>("TComponent", "Tag",
                               [](TComponent& C, const TPropertyValue& V) { C.SetTag(V.AsInteger()); });

  RegisterAbstractClass("TFont", "TPersistent");
  RegisterProperty<TFont>("TFont", "Name",
                          [](TFont& F, const TPropertyValue& V) { F.SetName(V.AsString()); });
  RegisterProperty<TFont>("TFont", "Size",
                          [](TFont& F, const TPropertyValue& V) { F.SetSize(V.AsInteger()); });
  RegisterProperty<TFont>("TFont", "Height",
                          [](TFont& F, const TPropertyValue& V) { F.SetHeight(V.AsInteger()); });
  RegisterProperty<TFont>("TFont", "Color",
                          [](TFont& F, const TPropertyValue& V) { F.SetColor(V.AsColor()); });
  RegisterProperty<TFont>("TFont", "Style", [](TFont& F, const TPropertyValue& V) {
    F.SetStyle(V.AsEnumSet<TFontStyle>({{"fsBold", fsBold},
                                        {"fsItalic", fsItalic},
                                        {"fsUnderline", fsUnderline},
                                        {"fsStrikeOut", fsStrikeOut}}));
  });
  RegisterProperty<TFont>("TFont", "Pitch", [](TFont& F, const TPropertyValue& V) {
    F.SetPitch(
        V.AsEnum<TFontPitch>({{"fpDefault", fpDefault}, {"fpVariable", fpVariable}, {"fpFixed", fpFixed}}));
  });

  using SC = TSizeConstraints;
  RegisterSizes<SC>("TSizeConstraints", {{"MinWidth", &SC::SetMinWidth},
                                         {"MinHeight", &SC::SetMinHeight},
                                         {"MaxWidth", &SC::SetMaxWidth},
                                         {"MaxHeight", &SC::SetMaxHeight}});
  using BS = TControlBorderSpacing;
  RegisterSizes<BS>("TControlBorderSpacing", {{"Left", &BS::SetLeft},
                                              {"Top", &BS::SetTop},
                                              {"Right", &BS::SetRight},
                                              {"Bottom", &BS::SetBottom},
                                              {"Around", &BS::SetAround}});

  RegisterAbstractClass("TControl", "TComponent");
  using C = TControl;
  const char* K = "TControl";
  RegisterProperty<C>(K, "Left", [](C& X, const TPropertyValue& V) { X.SetLeft(V.AsInteger()); });
  RegisterProperty<C>(K, "Top", [](C& X, const TPropertyValue& V) { X.SetTop(V.AsInteger()); });
  RegisterProperty<C>(K, "Width", [](C& X, const TPropertyValue& V) { X.SetWidth(V.AsInteger()); });
  RegisterProperty<C>(K, "Height", [](C& X, const TPropertyValue& V) { X.SetHeight(V.AsInteger()); });
  RegisterProperty<C>(K, "ClientWidth",
                      [](C& X, const TPropertyValue& V) { X.SetClientWidth(V.AsInteger()); });
  RegisterProperty<C>(K, "ClientHeight",
                      [](C& X, const TPropertyValue& V) { X.SetClientHeight(V.AsInteger()); });
  RegisterProperty<C>(K, "Visible", [](C& X, const TPropertyValue& V) { X.SetVisible(V.AsBoolean()); });
  RegisterProperty<C>(K, "Enabled", [](C& X, const TPropertyValue& V) { X.SetEnabled(V.AsBoolean()); });
  RegisterProperty<C>(K, "Color", [](C& X, const TPropertyValue& V) { X.SetColor(V.AsColor()); });
  RegisterProperty<C>(K, "ParentColor",
                      [](C& X, const TPropertyValue& V) { X.SetParentColor(V.AsBoolean()); });
  RegisterProperty<C>(K, "ParentFont", [](C& X, const TPropertyValue& V) { X.SetParentFont(V.AsBoolean()); });
  RegisterProperty<C>(K, "AutoSize", [](C& X, const TPropertyValue& V) { X.SetAutoSize(V.AsBoolean()); });
  RegisterProperty<C>(K, "Caption", [](C& X, const TPropertyValue& V) { X.SetCaption(V.AsString()); });
  RegisterProperty<C>(K, "Text", [](C& X, const TPropertyValue& V) { X.SetText(V.AsString()); });
  RegisterProperty<C>(K, "Align", [](C& X, const TPropertyValue& V) {
    X.SetAlign(V.AsEnum<TAlign>({{"alNone", alNone},
                                 {"alTop", alTop},
                                 {"alBottom", alBottom},
                                 {"alLeft", alLeft},
                                 {"alRight", alRight},
                                 {"alClient", alClient},
                                 {"alCustom", alCustom}}));
  });
  RegisterSubObject<C>(K, "Font", [](C& X) -> TPersistent& { return X.Font(); });
  RegisterProperty<C>(K, "Cursor", [](C& X, const TPropertyValue& V) { X.SetCursor(ReadCursor(V)); });
  RegisterSubObject<C>(K, "Constraints", [](C& X) -> TPersistent& { return X.Constraints(); });
  RegisterSubObject<C>(K, "BorderSpacing", [](C& X) -> TPersistent& { return X.BorderSpacing(); });
  RegisterProperty<C>(K, "Hint", [](C& X, const TPropertyValue& V) { X.SetHint(V.AsString()); });
  RegisterEvent(K, "OnResize", &C::SetOnResize);
  RegisterEvent(K, "OnShowHint", &C::SetOnShowHint);
  RegisterEvent(K, "OnClick", &C::SetOnClick);
  RegisterEvent(K, "OnDblClick", &C::SetOnDblClick);
  RegisterEvent(K, "OnMouseDown", &C::SetOnMouseDown);
  RegisterEvent(K, "OnMouseMove", &C::SetOnMouseMove);
  RegisterEvent(K, "OnMouseUp", &C::SetOnMouseUp);
  RegisterEvent(K, "OnMouseEnter", &C::SetOnMouseEnter);
  RegisterEvent(K, "OnMouseLeave", &C::SetOnMouseLeave);
  RegisterEvent(K, "OnMouseWheel", &C::SetOnMouseWheel);
  RegisterEvent(K, "OnMouseWheelDown", &C::SetOnMouseWheelDown);
  RegisterEvent(K, "OnMouseWheelUp", &C::SetOnMouseWheelUp);
  RegisterEvent(K, "OnDragDrop", &C::SetOnDragDrop);
  RegisterEvent(K, "OnDragOver", &C::SetOnDragOver);
  RegisterEvent(K, "OnEndDrag", &C::SetOnEndDrag);
  RegisterEvent(K, "OnStartDrag", &C::SetOnStartDrag);
  // Published by the platform's controls, but without the machinery behind them here.
  for (const char* Docking : {"OnStartDock", "OnEndDock"})
    RegisterUnsupportedInfo(K, Docking,
                            "docking is not supported (the layer has no dock sites or dock manager)");
  for (const char* Anchor : {"AnchorSideLeft", "AnchorSideTop", "AnchorSideRight", "AnchorSideBottom"})
    RegisterUnsupportedInfo(K, Anchor, "anchoring to other controls is not supported (use Align)");
  for (const char* Help : {"HelpType", "HelpKeyword", "HelpContext"})
    RegisterUnsupportedInfo(K, Help, "there is no help system");

  RegisterAbstractClass("TWinControl", "TControl");
  RegisterProperty<TWinControl>("TWinControl", "TabOrder", [](TWinControl& X, const TPropertyValue& V) {
    X.SetTabOrder(V.AsInteger());
  });
  RegisterProperty<TWinControl>("TWinControl", "TabStop",
                                [](TWinControl& X, const TPropertyValue& V) { X.SetTabStop(V.AsBoolean()); });

  RegisterAbstractClass("TGraphicControl", "TControl");
  RegisterEvent("TGraphicControl", "OnPaint", &TGraphicControl::SetOnPaint);
}

void RegisterTextControls() {
  RegisterComponentClass<TLabel>("TLabel", "TGraphicControl");
  RegisterProperty<TLabel>("TLabel", "Alignment", [](TLabel& X, const TPropertyValue& V) {
    X.SetAlignment(V.AsEnum<TAlignment>(
        {{"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}}));
  });
  RegisterProperty<TLabel>("TLabel", "Layout", [](TLabel& X, const TPropertyValue& V) {
    X.SetLayout(V.AsEnum<TTextLayout>({{"tlTop", tlTop}, {"tlCenter", tlCenter}, {"tlBottom", tlBottom}}));
  });
  RegisterProperty<TLabel>("TLabel", "WordWrap",
                           [](TLabel& X, const TPropertyValue& V) { X.SetWordWrap(V.AsBoolean()); });
  RegisterAbstractClass("TBoundLabel", "TLabel");

  using E = TCustomEdit;
  RegisterAbstractClass("TCustomEdit", "TWinControl");
  RegisterProperty<E>("TCustomEdit", "EchoMode", [](E& X, const TPropertyValue& V) {
    X.SetEchoMode(
        V.AsEnum<TEchoMode>({{"emNormal", emNormal}, {"emNone", emNone}, {"emPassword", emPassword}}));
  });
  RegisterProperty<E>("TCustomEdit", "PasswordChar",
                      [](E& X, const TPropertyValue& V) { X.SetPasswordChar(V.AsChar()); });
  RegisterProperty<E>("TCustomEdit", "MaxLength",
                      [](E& X, const TPropertyValue& V) { X.SetMaxLength(V.AsInteger()); });
  RegisterProperty<E>("TCustomEdit", "ReadOnly",
                      [](E& X, const TPropertyValue& V) { X.SetReadOnly(V.AsBoolean()); });
  RegisterEvent("TCustomEdit", "OnChange", &E::SetOnChange);
  RegisterComponentClass<TEdit>("TEdit", "TCustomEdit");

  using L = TCustomLabeledEdit;
  RegisterAbstractClass("TCustomLabeledEdit", "TCustomEdit");
  RegisterSubObject<L>("TCustomLabeledEdit", "EditLabel", [](L& X) -> TPersistent& { return X.EditLabel(); });
  RegisterProperty<L>("TCustomLabeledEdit", "LabelPosition", [](L& X, const TPropertyValue& V) {
    X.SetLabelPosition(V.AsEnum<TLabelPosition>(
        {{"lpAbove", lpAbove}, {"lpBelow", lpBelow}, {"lpLeft", lpLeft}, {"lpRight", lpRight}}));
  });
  RegisterProperty<L>("TCustomLabeledEdit", "LabelSpacing",
                      [](L& X, const TPropertyValue& V) { X.SetLabelSpacing(V.AsInteger()); });
  RegisterComponentClass<TLabeledEdit>("TLabeledEdit", "TCustomLabeledEdit");

  RegisterComponentClass<TBevel>("TBevel", "TGraphicControl");
  RegisterProperty<TBevel>("TBevel", "Shape", [](TBevel& X, const TPropertyValue& V) {
    X.SetShape(V.AsEnum<TBevelShape>({{"bsBox", bsBox},
                                      {"bsFrame", bsFrame},
                                      {"bsTopLine", bsTopLine},
                                      {"bsBottomLine", bsBottomLine},
                                      {"bsLeftLine", bsLeftLine},
                                      {"bsRightLine", bsRightLine},
                                      {"bsSpacer", bsSpacer}}));
  });
  RegisterProperty<TBevel>("TBevel", "Style", [](TBevel& X, const TPropertyValue& V) {
    X.SetStyle(V.AsEnum<TBevelStyle>({{"bsLowered", bsLowered}, {"bsRaised", bsRaised}}));
  });
}

void RegisterFormProperties() {
  using F = TForm;
  const char* K = "TForm";
  RegisterAbstractClass(K, "TWinControl");
  RegisterProperty<F>(K, "BorderStyle", [](F& X, const TPropertyValue& V) {
    X.SetBorderStyle(V.AsEnum<TFormBorderStyle>({{"bsNone", bsNone},
                                                 {"bsSingle", bsSingle},
                                                 {"bsSizeable", bsSizeable},
                                                 {"bsDialog", bsDialog},
                                                 {"bsToolWindow", bsToolWindow},
                                                 {"bsSizeToolWin", bsSizeToolWin}}));
  });
  RegisterProperty<F>(K, "BorderIcons", [](F& X, const TPropertyValue& V) {
    X.SetBorderIcons(V.AsEnumSet<TBorderIcon>({{"biSystemMenu", biSystemMenu},
                                               {"biMinimize", biMinimize},
                                               {"biMaximize", biMaximize},
                                               {"biHelp", biHelp}}));
  });
  RegisterProperty<F>(K, "Position", [](F& X, const TPropertyValue& V) {
    X.SetPosition(V.AsEnum<TPosition>({{"poDesigned", poDesigned},
                                       {"poDefault", poDefault},
                                       {"poDefaultPosOnly", poDefaultPosOnly},
                                       {"poDefaultSizeOnly", poDefaultSizeOnly},
                                       {"poScreenCenter", poScreenCenter},
                                       {"poDesktopCenter", poDesktopCenter},
                                       {"poMainFormCenter", poMainFormCenter},
                                       {"poOwnerFormCenter", poOwnerFormCenter},
                                       {"poWorkAreaCenter", poWorkAreaCenter}}));
  });
  RegisterProperty<F>(K, "DesignTimePPI", [](F& X, const TPropertyValue& V) {
    const int32_t PPI = V.AsInteger();
    if (PPI <= 0) throw EReadError("the design density must be positive, found " + std::to_string(PPI));
    X.SetDesignTimePPI(PPI);
  });
  RegisterProperty<F>(K, "Scaled", [](F& X, const TPropertyValue& V) { X.SetScaled(V.AsBoolean()); });
  RegisterEvent(K, "OnCreate", &F::SetOnCreate);
  RegisterEvent(K, "OnDestroy", &F::SetOnDestroy);
}

void RegisterPlatformClasses() {
  RegisterControlProperties();
  RegisterTextControls();
  RegisterFormProperties();
}

}  // namespace

// ---- Lexer -----------------------------------------------------------------------------------------

namespace {

struct TToken {
  enum TKind { tkIdent, tkInteger, tkString, tkSymbol, tkEnd } Kind = tkEnd;
  std::string Text;  // identifier, string contents or symbol
  int64_t Integer = 0;
  int Line = 1;
};

class TLexer {
 public:
  TLexer(std::string_view AText, std::string ASource) : FText(AText), FSource(std::move(ASource)) {}

  [[noreturn]] void Fail(int ALine, const std::string& AMessage) const {
    throw EReadError(FSource + ": line " + std::to_string(ALine) + ": " + AMessage);
  }

  const TToken& Peek() {
    if (!FHasPeek) {
      FPeek = Scan();
      FHasPeek = true;
    }
    return FPeek;
  }

  TToken Next() {
    TToken Token = Peek();
    FHasPeek = false;
    return Token;
  }

 private:
  void SkipBlanks() {
    while (FPos < FText.size()) {
      const char C = FText[FPos];
      if (C == '\n') ++FLine;
      if (C == ' ' || C == '\t' || C == '\r' || C == '\n') {
        ++FPos;
      } else if (C == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
        while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
      } else {
        break;
      }
    }
  }

  static bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
  static bool IsIdentChar(char C) {
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_' || C == '.';
  }

  TToken Scan() {
    SkipBlanks();
    TToken Token;
    Token.Line = FLine;
    if (FPos >= FText.size()) return Token;
    const char C = FText[FPos];
    if (IsIdentStart(C)) {
      const size_t Start = FPos;
      while (FPos < FText.size() && IsIdentChar(FText[FPos])) ++FPos;
      Token.Kind = TToken::tkIdent;
      Token.Text = std::string(FText.substr(Start, FPos - Start));
      if (Token.Text.back() == '.' || Token.Text.find("..") != std::string::npos)
        Fail(Token.Line, "bad name " + Token.Text);
      return Token;
    }
    if (std::isdigit(static_cast<unsigned char>(C)) || C == '$' ||
        ((C == '-' || C == '+') && FPos + 1 < FText.size() &&
         (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$')))
      return ScanNumber(Token);
    if (C == '\'' || C == '#') return ScanString(Token);
    ++FPos;
    Token.Kind = TToken::tkSymbol;
    Token.Text = std::string(1, C);
    return Token;
  }

  TToken ScanNumber(TToken& AToken) {
    bool Negative = false;
    if (FText[FPos] == '-' || FText[FPos] == '+') Negative = FText[FPos++] == '-';
    const bool Hex = FPos < FText.size() && FText[FPos] == '$';
    if (Hex) ++FPos;
    const int Base = Hex ? 16 : 10;
    uint64_t Value = 0;
    size_t Digits = 0;
    while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) {
      const char D = FText[FPos];
      if (!Hex && !std::isdigit(static_cast<unsigned char>(D))) break;
      const unsigned Digit = std::isdigit(static_cast<unsigned char>(D))
                                 ? unsigned(D - '0')
                                 : unsigned(std::tolower(static_cast<unsigned char>(D)) - 'a' + 10);
      Value = Value * Base + Digit;
      if (Value > (uint64_t{1} << 40)) Fail(AToken.Line, "number too large");
      ++FPos;
      ++Digits;
    }
    if (Digits == 0) Fail(AToken.Line, "bad number");
    if (FPos < FText.size() && (FText[FPos] == '.' || IsIdentStart(FText[FPos])))
      Fail(AToken.Line, "unsupported number format");
    AToken.Kind = TToken::tkInteger;
    AToken.Integer = Negative ? -static_cast<int64_t>(Value) : static_cast<int64_t>(Value);
    return AToken;
  }

  static void AppendUtf8(std::string& AOut, uint32_t ACode) {
    if (ACode < 0x80) {
      AOut += static_cast<char>(ACode);
    } else if (ACode < 0x800) {
      AOut += static_cast<char>(0xC0 | (ACode >> 6));
      AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else if (ACode < 0x10000) {
      AOut += static_cast<char>(0xE0 | (ACode >> 12));
      AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
      AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    } else {
      AOut += static_cast<char>(0xF0 | (ACode >> 18));
      AOut += static_cast<char>(0x80 | ((ACode >> 12) & 0x3F));
      AOut += static_cast<char>(0x80 | ((ACode >> 6) & 0x3F));
      AOut += static_cast<char>(0x80 | (ACode & 0x3F));
    }
  }

  // 'text' pieces and #code characters, side by side.
  TToken ScanString(TToken& AToken) {
    AToken.Kind = TToken::tkString;
    while (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) {
      if (FText[FPos] == '#') {
        ++FPos;
        uint32_t Code = 0;
        size_t Digits = 0;
        while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) {
          Code = Code * 10 + unsigned(FText[FPos++] - '0');
          if (Code > 0x10FFFF) Fail(AToken.Line, "bad character code");
          ++Digits;
        }
        if (Digits == 0) Fail(AToken.Line, "bad character code");
        AppendUtf8(AToken.Text, Code);
        continue;
      }
      ++FPos;  // opening quote
      for (;;) {
        if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
          Fail(AToken.Line, "unterminated string");
        if (FText[FPos] == '\'') {
          if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
            AToken.Text += '\'';
            FPos += 2;
            continue;
          }
          ++FPos;
          break;
        }
        AToken.Text += FText[FPos++];
      }
    }
    return AToken;
  }

  std::string_view FText;
  std::string FSource;
  size_t FPos = 0;
  int FLine = 1;
  TToken FPeek;
  bool FHasPeek = false;
};

// ---- Reader ----------------------------------------------------------------------------------------

class TDescriptionReader {
 public:
  TDescriptionReader(TComponent& ARoot, std::string_view AText, const std::string& ASource)
      : FRoot(ARoot), FLexer(AText, ASource), FRootClass(ARoot.ClassName()) {}

  std::vector<TComponent*> Read() {
    if (FindEntry(FRootClass) == nullptr) FLexer.Fail(1, "class " + FRootClass + " is not registered");
    ReadObject(nullptr);
    const TToken After = FLexer.Peek();
    if (After.Kind != TToken::tkEnd) FLexer.Fail(After.Line, "text after the end of the description");
    CheckFieldsBound();
    return FCreated;
  }

 private:
  std::string ExpectIdent(const char* AWhat) {
    const TToken Token = FLexer.Next();
    if (Token.Kind == TToken::tkEnd)
      FLexer.Fail(Token.Line, std::string("unexpected end of text, expected ") + AWhat);
    if (Token.Kind != TToken::tkIdent)
      FLexer.Fail(Token.Line, std::string("expected ") + AWhat + ", found " + Describe(Token));
    return Token.Text;
  }

  void ExpectSymbol(char ASymbol) {
    const TToken Token = FLexer.Next();
    if (Token.Kind == TToken::tkEnd)
      FLexer.Fail(Token.Line, std::string("unexpected end of text, expected '") + ASymbol + "'");
    if (Token.Kind != TToken::tkSymbol || Token.Text[0] != ASymbol)
      FLexer.Fail(Token.Line, std::string("expected '") + ASymbol + "', found " + Describe(Token));
  }

  static std::string Describe(const TToken& AToken) {
    switch (AToken.Kind) {
      case TToken::tkIdent: return AToken.Text;
      case TToken::tkInteger: return std::to_string(AToken.Integer);
      case TToken::tkString: return "a string";
      case TToken::tkSymbol: return "'" + AToken.Text + "'";
      case TToken::tkEnd: return "the end of the text";
    }
    return "?";
  }

  // object Name: Class ... end
  void ReadObject(TComponent* AEnclosing) {
    const TToken Start = FLexer.Peek();
    // Forms are shallow; a deeper nesting is a damaged description, not a reason to exhaust the stack.
    constexpr int MaxDepth = 64;
    if (FDepth >= MaxDepth) FLexer.Fail(Start.Line, "objects nested too deeply");
    struct TDepthGuard {
      int& Depth;
      explicit TDepthGuard(int& ADepth) : Depth(ADepth) { ++Depth; }
      ~TDepthGuard() { --Depth; }
    } Guard(FDepth);
    const std::string Keyword = ExpectIdent("'object'");
    if (Keyword != "object") FLexer.Fail(Start.Line, "expected 'object', found " + Keyword);
    const std::string Name = ExpectIdent("an object name");
    ExpectSymbol(':');
    const int ClassLine = FLexer.Peek().Line;
    const std::string Class = ExpectIdent("a class name");
    TComponent* Instance = AEnclosing == nullptr ? StartRoot(Name, Class, ClassLine)
                                                 : CreateChild(AEnclosing, Name, Class, ClassLine);
    for (;;) {
      const TToken Token = FLexer.Peek();
      if (Token.Kind == TToken::tkEnd)
        FLexer.Fail(Token.Line, "unexpected end of text: object " + Name + " has no 'end'");
      if (Token.Kind != TToken::tkIdent)
        FLexer.Fail(Token.Line, "expected a property name, found " + Describe(Token));
      if (Token.Text == "end") {
        FLexer.Next();
        return;
      }
      if (Token.Text == "object") {
        ReadObject(Instance);
        continue;
      }
      if (Token.Text == "inherited" || Token.Text == "inline")
        FLexer.Fail(Token.Line, "unsupported object kind '" + Token.Text + "'");
      FLexer.Next();
      ExpectSymbol('=');
      const TPropertyValue Value = ReadValue();
      AssignProperty(*Instance, Token.Text, Value, Token.Line);
    }
  }

  TComponent* StartRoot(const std::string& AName, const std::string& AClass, int ALine) {
    if (AClass != FRootClass)
      FLexer.Fail(ALine, "the description is for class " + AClass + ", not " + FRootClass);
    FRoot.SetName(AName);
    FNames.insert(AName);
    return &FRoot;
  }

  TComponent* CreateChild(TComponent* AEnclosing, const std::string& AName, const std::string& AClass,
                          int ALine) {
    const TClassEntry* Entry = FindEntry(AClass);
    if (Entry == nullptr) FLexer.Fail(ALine, "unknown class " + AClass);
    if (!Entry->Factory) FLexer.Fail(ALine, "class " + AClass + " cannot be created from a description");
    if (!FNames.insert(AName).second) FLexer.Fail(ALine, "duplicate object name " + AName);
    TComponent* Child = Entry->Factory(&FRoot);  // owned by the root from here on
    Child->SetLoading(true);
    FCreated.push_back(Child);
    Child->SetName(AName);
    if (auto* Control = dynamic_cast<TControl*>(Child)) {
      auto* Container = dynamic_cast<TWinControl*>(AEnclosing);
      if (Container == nullptr)
        FLexer.Fail(ALine, "object " + AName + " cannot be placed inside " + AEnclosing->Name() + " (" +
                               AEnclosing->ClassName() + " holds no controls)");
      Control->SetParent(Container);
    }
    BindField(AName, Child, ALine);
    return Child;
  }

  void BindField(const std::string& AName, TComponent* AComponent, int ALine) {
    const TFieldSetter* Setter = FindInherited(FRootClass, &TClassEntry::Fields, AName);
    if (Setter == nullptr) return;  // a component without a field of its own
    if (!(*Setter)(FRoot, AComponent))
      FLexer.Fail(ALine,
                  "field " + AName + " of " + FRootClass + " cannot hold a " + AComponent->ClassName());
    FBoundFields.insert(AName);
  }

  void CheckFieldsBound() {
    std::set<std::string> Seen;
    for (const TClassEntry* Entry = FindEntry(FRootClass); Entry != nullptr;
         Entry = FindEntry(Entry->Parent)) {
      for (const auto& [Field, Setter] : Entry->Fields)
        if (FBoundFields.count(Field) == 0)
          FLexer.Fail(1, "field " + Field + " of " + FRootClass + " has no object in the description");
      if (!Seen.insert(Entry->Parent).second) break;
    }
  }

  TPropertyValue ReadValue() {
    const TToken Token = FLexer.Next();
    switch (Token.Kind) {
      case TToken::tkInteger: return TPropertyValue::Integer(Token.Integer);
      case TToken::tkIdent: return TPropertyValue::Ident(Token.Text);
      case TToken::tkString: {
        std::string Text = Token.Text;
        // 'a' + 'b' continues the string.
        while (FLexer.Peek().Kind == TToken::tkSymbol && FLexer.Peek().Text == "+") {
          FLexer.Next();
          const TToken Part = FLexer.Next();
          if (Part.Kind != TToken::tkString)
            FLexer.Fail(Part.Line, "expected a string after '+', found " + Describe(Part));
          Text += Part.Text;
        }
        return TPropertyValue::String(std::move(Text));
      }
      case TToken::tkSymbol:
        if (Token.Text == "[") return ReadSet();
        FLexer.Fail(Token.Line, "unsupported value " + Describe(Token));
      case TToken::tkEnd: FLexer.Fail(Token.Line, "unexpected end of text, expected a value");
    }
    FLexer.Fail(Token.Line, "bad value");
  }

  TPropertyValue ReadSet() {
    std::vector<std::string> Items;
    if (FLexer.Peek().Kind == TToken::tkSymbol && FLexer.Peek().Text == "]") {
      FLexer.Next();
      return TPropertyValue::Set(std::move(Items));
    }
    for (;;) {
      Items.push_back(ExpectIdent("a set element"));
      const TToken Token = FLexer.Next();
      if (Token.Kind == TToken::tkSymbol && Token.Text == "]") break;
      if (Token.Kind == TToken::tkEnd) FLexer.Fail(Token.Line, "unexpected end of text inside a set");
      if (Token.Kind != TToken::tkSymbol || Token.Text != ",")
        FLexer.Fail(Token.Line, "expected ',' or ']' in a set, found " + Describe(Token));
    }
    return TPropertyValue::Set(std::move(Items));
  }

  void AssignProperty(TComponent& AInstance, const std::string& APath, const TPropertyValue& AValue,
                      int ALine) {
    TPersistent* Target = &AInstance;
    size_t Start = 0;
    std::string Shown = AInstance.Name();
    for (;;) {
      const size_t Dot = APath.find('.', Start);
      const std::string Part =
          APath.substr(Start, Dot == std::string::npos ? std::string::npos : Dot - Start);
      const std::string Class = Target->ClassName();
      if (FindEntry(Class) == nullptr) FLexer.Fail(ALine, "class " + Class + " is not registered");
      if (const std::string* Reason = FindInherited(Class, &TClassEntry::Unsupported, Part))
        FLexer.Fail(ALine, "property " + Shown + "." + Part + " cannot be set: " + *Reason);
      if (Dot != std::string::npos) {
        const TSubObjectGetter* Getter = FindInherited(Class, &TClassEntry::SubObjects, Part);
        if (Getter == nullptr)
          FLexer.Fail(ALine, "unknown property " + Shown + "." + Part + " (class " + Class + ")");
        Target = (*Getter)(*Target);
        Shown += "." + Part;
        Start = Dot + 1;
        continue;
      }
      Shown += "." + Part;
      if (const TPropertySetter* Setter = FindInherited(Class, &TClassEntry::Properties, Part)) {
        try {
          (*Setter)(*Target, AValue);
        } catch (const EReadError& E) {
          FLexer.Fail(ALine, "bad value for " + Shown + ": " + E.what());
        }
        return;
      }
      if (const TEventInfo* Event = FindInherited(Class, &TClassEntry::Events, Part)) {
        BindHandler(*Target, *Event, Shown, AValue, ALine);
        return;
      }
      if (FindInherited(Class, &TClassEntry::SubObjects, Part) != nullptr)
        FLexer.Fail(ALine, "property " + Shown + " takes sub-properties, not a value");
      FLexer.Fail(ALine, "unknown property " + Shown + " (class " + Class + ")");
    }
  }

  void BindHandler(TPersistent& ATarget, const TEventInfo& AEvent, const std::string& AShown,
                   const TPropertyValue& AValue, int ALine) {
    if (AValue.Kind() != TPropertyValue::pvIdent)
      FLexer.Fail(ALine, "bad value for " + AShown + ": expected a handler name");
    const std::string& Handler = AValue.AsIdent();
    const TMethodInfo* Method = FindInherited(FRootClass, &TClassEntry::Methods, Handler);
    if (Method == nullptr)
      FLexer.Fail(
          ALine, "unknown handler " + Handler + " for " + AShown + " (no such method of " + FRootClass + ")");
    if (Method->Handler.Type != AEvent.Handler.Type)
      FLexer.Fail(ALine, "handler " + Handler + " is a " + Method->Handler.Name + ", but " + AShown +
                             " needs a " + AEvent.Handler.Name);
    AEvent.Setter(ATarget, Method->Binder(FRoot));
  }

  TComponent& FRoot;
  TLexer FLexer;
  std::string FRootClass;
  std::vector<TComponent*> FCreated;
  std::set<std::string> FNames;
  std::set<std::string> FBoundFields;
  int FDepth = 0;
};

}  // namespace

std::vector<TComponent*> ReadDescription(TComponent& ARoot, std::string_view AText,
                                         const std::string& ASourceName) {
  TDescriptionReader Reader(ARoot, AText, ASourceName);
  return Reader.Read();
}
