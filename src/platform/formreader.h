// The class registry and the reader of stored form descriptions.
//
// Description syntax (UTF-8 text, indentation free):
//   object MainForm: TMainForm
//     Caption = 'Kestro Tovarin Setup'
//     BorderIcons = [biSystemMenu, biMinimize]
//     Font.Height = -24
//     OnCreate = FormCreate
//     object txtName: TLabeledEdit
//       EditLabel.Caption = 'It''s a name'
//     end
//   end
// Values: integers (decimal, or hexadecimal after '$'), strings in single quotes ('' is a quote,
// #13 a character code, 'a' + 'b' joins), identifiers (enumerators, colour names, True/False,
// handler and component names) and sets [a, b].
//
// Each class registers its published properties (the platform registers its own). The reader
// creates each object by class name, sets the properties in the order written (dotted paths reach
// sub-objects such as Font or EditLabel), binds the form's fields and event handlers by name and
// keeps every component in the loading state while it reads. A property that names a component
// (AnchorSideLeft.Control = Label1) is set once the whole description is read, so the component may
// come later; the root is named by its name or as Owner. Anything it cannot do (unknown class,
// property, handler or component, bad value, truncated text) raises EReadError naming it; nothing
// is skipped.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "classes.h"
#include "graphics.h"

class TForm;

// A value as written in a description.
class TPropertyValue {
 public:
  enum TKind { pvInteger, pvString, pvIdent, pvSet };

  TKind Kind() const { return FKind; }
  // Each accessor raises EReadError when the value has another kind or is out of range.
  int32_t AsInteger() const;
  const std::string& AsString() const;
  const std::string& AsIdent() const;
  bool AsBoolean() const;
  // A single character string ('*'); an empty string gives '\0'.
  char AsChar() const;
  // A colour name (clWhite, clBtnFace, ...) or an integer.
  TColor AsColor() const;
  const std::vector<std::string>& AsSet() const;

  // An enumerator by name from a table.
  template <class E>
  E AsEnum(std::initializer_list<std::pair<const char*, E>> ANames) const {
    const std::string& Ident = AsIdent();
    for (const auto& [Name, Value] : ANames)
      if (Ident == Name) return Value;
    BadEnumerator(Ident);
  }
  // A set of enumerators by name from a table.
  template <class E>
  TSet<E> AsEnumSet(std::initializer_list<std::pair<const char*, E>> ANames) const {
    TSet<E> Result;
    for (const std::string& Item : AsSet()) {
      bool Found = false;
      for (const auto& [Name, Value] : ANames)
        if (Item == Name) {
          Result.Include(Value);
          Found = true;
        }
      if (!Found) BadEnumerator(Item);
    }
    return Result;
  }

  static TPropertyValue Integer(int64_t AValue);
  static TPropertyValue String(std::string AValue);
  static TPropertyValue Ident(std::string AValue);
  static TPropertyValue Set(std::vector<std::string> AItems);

 private:
  [[noreturn]] void BadEnumerator(const std::string& AIdent) const;
  [[noreturn]] void WrongKind(const char* AExpected) const;

  TKind FKind = pvInteger;
  int64_t FInteger = 0;
  std::string FText;
  std::vector<std::string> FItems;
};

using TComponentFactory = std::function<TComponent*(TComponent* AOwner)>;
using TPropertySetter = std::function<void(TPersistent& AInstance, const TPropertyValue& AValue)>;
using TSubObjectGetter = std::function<TPersistent*(TPersistent& AInstance)>;
using TFieldSetter = std::function<bool(TComponent& AForm, TComponent* AComponent)>;
// Sets a property that names a component; raises EReadError (or Exception) when it cannot hold it.
using TReferenceSetter = std::function<void(TPersistent& AInstance, TComponent& AComponent)>;

// An event handler travels from a form's method to a control's event as a std::any holding the
// event's std::function type; both sides record that type, and the reader binds only equal ones.
struct THandlerType {
  std::type_index Type;
  const char* Name;  // "TMouseEvent"
};
struct TEventInfo {
  THandlerType Handler;
  std::function<void(TPersistent& AInstance, const std::any& AHandler)> Setter;
};
struct TMethodInfo {
  THandlerType Handler;
  std::function<std::any(TComponent& AForm)> Binder;
};

// ---- The registry (untyped core) -------------------------------------------------------------------
// AParentName names the registered class whose properties, fields and handlers are inherited ("" for
// none). AFactory may be empty for classes the reader never creates (forms, fonts, bound labels).
void RegisterClassInfo(const std::string& AClassName, const std::string& AParentName,
                       TComponentFactory AFactory);
void RegisterPropertyInfo(const std::string& AClassName, const std::string& AProperty,
                          TPropertySetter ASetter);
void RegisterSubObjectInfo(const std::string& AClassName, const std::string& AProperty,
                           TSubObjectGetter AGetter);
void RegisterEventInfo(const std::string& AClassName, const std::string& AProperty, TEventInfo AInfo);
void RegisterFieldInfo(const std::string& AFormClass, const std::string& AField, TFieldSetter ASetter);
void RegisterMethodInfo(const std::string& AFormClass, const std::string& AMethod, TMethodInfo AInfo);
void RegisterReferenceInfo(const std::string& AClassName, const std::string& AProperty,
                           TReferenceSetter ASetter);
bool IsClassRegistered(const std::string& AClassName);

// ---- Typed registration ----------------------------------------------------------------------------
// A component class the reader can create: new T(AOwner).
template <class T>
void RegisterComponentClass(const std::string& AClassName, const std::string& AParentName) {
  RegisterClassInfo(AClassName, AParentName, [](TComponent* AOwner) -> TComponent* { return new T(AOwner); });
}
// A class the reader reaches but never creates (a form class, a sub-object class).
inline void RegisterAbstractClass(const std::string& AClassName, const std::string& AParentName) {
  RegisterClassInfo(AClassName, AParentName, nullptr);
}

template <class T>
void RegisterProperty(const std::string& AClassName, const std::string& AProperty,
                      std::type_identity_t<std::function<void(T&, const TPropertyValue&)>> ASetter) {
  RegisterPropertyInfo(AClassName, AProperty,
                       [ASetter](TPersistent& AInstance, const TPropertyValue& AValue) {
                         ASetter(dynamic_cast<T&>(AInstance), AValue);
                       });
}

// A property that names another component of the description.
template <class T>
void RegisterReference(const std::string& AClassName, const std::string& AProperty,
                       std::type_identity_t<std::function<void(T&, TComponent&)>> ASetter) {
  RegisterReferenceInfo(AClassName, AProperty, [ASetter](TPersistent& AInstance, TComponent& AComponent) {
    ASetter(dynamic_cast<T&>(AInstance), AComponent);
  });
}

template <class T>
void RegisterSubObject(const std::string& AClassName, const std::string& AProperty,
                       std::type_identity_t<std::function<TPersistent&(T&)>> AGetter) {
  RegisterSubObjectInfo(AClassName, AProperty,
                        [AGetter](TPersistent& AInstance) { return &AGetter(dynamic_cast<T&>(AInstance)); });
}

template <class E>
THandlerType HandlerTypeOf() {
  static_assert(EventTypeName<E> != nullptr, "an event handler type names itself with EventTypeName");
  return THandlerType{std::type_index(typeid(E)), EventTypeName<E>};
}

// An event of a class, set through its setter: RegisterEvent("TControl", "OnClick", &TControl::SetOnClick).
template <class T, class E>
void RegisterEvent(const std::string& AClassName, const std::string& AProperty, void (T::*ASetter)(E)) {
  RegisterEventInfo(AClassName, AProperty,
                    {HandlerTypeOf<E>(), [ASetter](TPersistent& AInstance, const std::any& AHandler) {
                       (dynamic_cast<T&>(AInstance).*ASetter)(std::any_cast<const E&>(AHandler));
                     }});
}

// A published field of a form class, bound by name to the component of that name.
template <class F, class C>
void RegisterField(const std::string& AFormClass, const std::string& AField, C* F::*AMember) {
  RegisterFieldInfo(AFormClass, AField, [AMember](TComponent& AForm, TComponent* AComponent) {
    C* Typed = dynamic_cast<C*>(AComponent);
    if (Typed == nullptr) return false;
    dynamic_cast<F&>(AForm).*AMember = Typed;
    return true;
  });
}

// A published method of a form class, bound by name as the handler of events of its type.
template <class F, class... A>
void RegisterMethod(const std::string& AFormClass, const std::string& AMethod, void (F::*AHandler)(A...)) {
  using E = std::function<void(A...)>;
  const auto Bind = [AHandler](TComponent& AForm) -> std::any {
    F* Form = &dynamic_cast<F&>(AForm);
    return E([Form, AHandler](A... Args) { (Form->*AHandler)(std::forward<A>(Args)...); });
  };
  RegisterMethodInfo(AFormClass, AMethod, {HandlerTypeOf<E>(), Bind});
}

// ---- Reading ---------------------------------------------------------------------------------------
// Reads a description into ARoot: the root object's class must be ARoot's class (or a registered
// ancestor of it). Children are created with ARoot as owner and their enclosing object as parent.
// ARoot and everything created stay in the loading state; the caller ends it (EndLoading).
// Returns the components created, in creation order.
std::vector<TComponent*> ReadDescription(TComponent& ARoot, std::string_view AText,
                                         const std::string& ASourceName);
