// The reader of stored form descriptions: objects, their properties and values, as formreader.h
// describes them.
#include "formreader.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "controls.h"
#include "formlexer.h"
#include "formregistry.h"

using formregistry::FindEntry;
using formregistry::FindInherited;
using formregistry::TClassEntry;

namespace {

// Reads one description into an existing root. Objects are created and parented as their lines are
// read, and properties and events are applied at once. Component references wait in FReferences
// until the whole text has been parsed.
class TDescriptionReader {
 public:
  TDescriptionReader(TComponent& ARoot, std::string_view AText, const std::string& ASource)
      : FRoot(ARoot), FLexer(AText, ASource), FRootClass(ARoot.ClassName()) {}

  // The order of these steps matters. The root class must be registered before parsing, and
  // nothing but the end may follow the single top-level object. References resolve only once every
  // name exists, and the field check runs last. The result lists the created children, not the
  // root.
  std::vector<TComponent*> Read() {
    if (FindEntry(FRootClass) == nullptr) FLexer.Fail(1, "class " + FRootClass + " is not registered");
    ReadObject(nullptr);
    const TToken After = FLexer.Peek();
    if (After.Kind != TToken::tkEnd) FLexer.Fail(After.Line, "text after the end of the description");
    ResolveReferences();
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
    // FDepth counts the objects open on the call stack, with the root at 0, so 64 levels are
    // allowed in all. The guard lowers the count again even when Fail throws out of a nested read.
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
    // The first object is the root itself. Every nested object becomes a child owned by the root,
    // whichever object encloses it.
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
      // Nested objects may sit among property lines in any order, and each one is read completely
      // before the properties that follow it.
      if (Token.Text == "object") {
        ReadObject(Instance);
        continue;
      }
      if (Token.Text == "inherited" || Token.Text == "inline")
        FLexer.Fail(Token.Line, "unsupported object kind '" + Token.Text + "'");
      // A property line has the form name = value. The name may be a dotted path such as
      // Font.Name, which the lexer returns as a single identifier.
      FLexer.Next();
      ExpectSymbol('=');
      const TPropertyValue Value = ReadValue();
      AssignProperty(*Instance, Token.Text, Value, Token.Line);
    }
  }

  TComponent* StartRoot(const std::string& AName, const std::string& AClass, int ALine) {
    // The description's class must match the root's ClassName exactly; a base class or subclass of
    // it is refused.
    if (AClass != FRootClass)
      FLexer.Fail(ALine, "the description is for class " + AClass + ", not " + FRootClass);
    FRoot.SetName(AName);
    FNamed[AName] = &FRoot;
    return &FRoot;
  }

  TComponent* CreateChild(TComponent* AEnclosing, const std::string& AName, const std::string& AClass,
                          int ALine) {
    const TClassEntry* Entry = FindEntry(AClass);
    if (Entry == nullptr) FLexer.Fail(ALine, "unknown class " + AClass);
    if (!Entry->Factory) FLexer.Fail(ALine, "class " + AClass + " cannot be created from a description");
    // Names must be unique across the whole description, the root included, because FNamed is also
    // what FindNamed searches when resolving references.
    if (FNamed.count(AName) != 0) FLexer.Fail(ALine, "duplicate object name " + AName);
    TComponent* Child = Entry->Factory(&FRoot);  // owned by the root from here on
    FNamed[AName] = Child;
    // Each child is marked as loading and recorded before any step that may fail. The list Read
    // returns is exactly the objects marked here.
    Child->SetLoading(true);
    FCreated.push_back(Child);
    Child->SetName(AName);
    // Only controls need a parent. A non-control component can sit inside any object, but a
    // control inside a TLabel or another non-windowed object fails.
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

  // A root class may declare a field for an object name. When it does, the setter stores the new
  // object in that field, and it returns false if the field's type cannot hold this class.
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

  // Fail never returns, so the symbol case and the end case cannot run into one another.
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
      // Among symbols, only [ can start a value; a lone + or = here is an error.
      case TToken::tkSymbol:
        if (Token.Text == "[") return ReadSet();
        FLexer.Fail(Token.Line, "unsupported value " + Describe(Token));
      case TToken::tkEnd: FLexer.Fail(Token.Line, "unexpected end of text, expected a value");
    }
    FLexer.Fail(Token.Line, "bad value");
  }

  // [] gives an empty set; otherwise the set is identifiers separated by commas. [akLeft, akTop]
  // gives two items, and [akLeft,] fails because ExpectIdent meets the ].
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

  // Steps through the dotted path one part at a time. For Label1.Font.Style, Font is found as a
  // sub-object in TLabel's chain, so Target becomes the font and Shown becomes Label1.Font; then
  // Style is looked up in TFont's entries. The class of every object on the way must itself be
  // registered.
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
      // The last part is tried as a property, then as an event, then as a component reference. A
      // sub-object name in the last place gets an error of its own.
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
      if (const TReferenceSetter* Setter = FindInherited(Class, &TClassEntry::References, Part)) {
        if (AValue.Kind() != TPropertyValue::pvIdent)
          FLexer.Fail(ALine, "bad value for " + Shown + ": expected a component name");
        // Here a reference only records the target and the setter; ResolveReferences makes the
        // call once the whole text has been read.
        FReferences.push_back({Target, *Setter, Shown, AValue.AsIdent(), ALine});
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
    // Handlers are always methods of the root class, even when the event belongs to a nested
    // control, and Binder ties the method to FRoot.
    const TMethodInfo* Method = FindInherited(FRootClass, &TClassEntry::Methods, Handler);
    if (Method == nullptr)
      FLexer.Fail(
          ALine, "unknown handler " + Handler + " for " + AShown + " (no such method of " + FRootClass + ")");
    // Handler types are compared, not handler names, and the message shows the registered type
    // names on both sides.
    if (Method->Handler.Type != AEvent.Handler.Type)
      FLexer.Fail(ALine, "handler " + Handler + " is a " + Method->Handler.Name + ", but " + AShown +
                             " needs a " + AEvent.Handler.Name);
    AEvent.Setter(ATarget, Method->Binder(FRoot));
  }

  // Components named in property values, set in the order written once every object exists.
  void ResolveReferences() {
    // References run in the order their lines appeared. A setter that throws any Exception is
    // reported against that reference's line.
    for (const TReference& Reference : FReferences) {
      TComponent* Named = FindNamed(Reference.Name);
      if (Named == nullptr)
        FLexer.Fail(Reference.Line,
                    Reference.Shown + " names " + Reference.Name + ", which is not in the description");
      try {
        Reference.Setter(*Reference.Target, *Named);
      } catch (const Exception& E) {
        FLexer.Fail(Reference.Line, "bad value for " + Reference.Shown + ": " + E.what());
      }
    }
  }

  TComponent* FindNamed(const std::string& AName) const {
    const auto It = FNamed.find(AName);
    if (It != FNamed.end()) return It->second;
    // Owner names the root only when no object in the description is itself called Owner, because
    // FNamed is searched first.
    return AName == "Owner" ? &FRoot : nullptr;
  }

  struct TReference {
    TPersistent* Target;
    TReferenceSetter Setter;
    std::string Shown;  // Label2.AnchorSideLeft.Control
    std::string Name;
    int Line;
  };

  TComponent& FRoot;
  TLexer FLexer;
  std::string FRootClass;
  std::vector<TComponent*> FCreated;
  std::map<std::string, TComponent*> FNamed;  // the root and every object created, by name
  std::vector<TReference> FReferences;
  // Holds the names of the objects whose field in the root class has been set; CheckFieldsBound
  // uses it.
  std::set<std::string> FBoundFields;
  int FDepth = 0;
};

}  // namespace

// Each call gets its own reader, so no names, references or depth carry over from one description
// to the next.
std::vector<TComponent*> ReadDescription(TComponent& ARoot, std::string_view AText,
                                         const std::string& ASourceName) {
  TDescriptionReader Reader(ARoot, AText, ASourceName);
  return Reader.Read();
}
