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
// handler names) and sets [a, b].
//
// Each class registers its published properties (the platform registers its own). The reader
// creates each object by class name, sets the properties in the order written (dotted paths reach
// sub-objects such as Font or EditLabel), binds the form's fields and event handlers by name and
// keeps every component in the loading state while it reads. Anything it cannot do (unknown class,
// property or handler, bad value, truncated text) raises EReadError naming it; nothing is skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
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
using TEventSetter = std::function<void(TPersistent& AInstance, TNotifyEvent AHandler)>;
using TFieldSetter = std::function<bool(TComponent& AForm, TComponent* AComponent)>;
using TMethodBinder = std::function<TNotifyEvent(TComponent& AForm)>;

// ---- The registry (untyped core) -------------------------------------------------------------------
// AParentName names the registered class whose properties, fields and handlers are inherited ("" for
// none). AFactory may be empty for classes the reader never creates (forms, fonts, bound labels).
void RegisterClassInfo(const std::string& AClassName, const std::string& AParentName,
                       TComponentFactory AFactory);
void RegisterPropertyInfo(const std::string& AClassName, const std::string& AProperty,
                          TPropertySetter ASetter);
void RegisterSubObjectInfo(const std::string& AClassName, const std::string& AProperty,
                           TSubObjectGetter AGetter);
void RegisterEventInfo(const std::string& AClassName, const std::string& AProperty, TEventSetter ASetter);
void RegisterFieldInfo(const std::string& AFormClass, const std::string& AField, TFieldSetter ASetter);
void RegisterMethodInfo(const std::string& AFormClass, const std::string& AMethod, TMethodBinder ABinder);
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

template <class T>
void RegisterSubObject(const std::string& AClassName, const std::string& AProperty,
                       std::type_identity_t<std::function<TPersistent&(T&)>> AGetter) {
  RegisterSubObjectInfo(AClassName, AProperty,
                        [AGetter](TPersistent& AInstance) { return &AGetter(dynamic_cast<T&>(AInstance)); });
}

template <class T>
void RegisterEvent(const std::string& AClassName, const std::string& AProperty,
                   std::type_identity_t<std::function<void(T&, TNotifyEvent)>> ASetter) {
  RegisterEventInfo(AClassName, AProperty, [ASetter](TPersistent& AInstance, TNotifyEvent AHandler) {
    ASetter(dynamic_cast<T&>(AInstance), std::move(AHandler));
  });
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

// A published method of a form class, bound by name as an event handler.
template <class F>
void RegisterMethod(const std::string& AFormClass, const std::string& AMethod,
                    void (F::*AHandler)(TObject*)) {
  RegisterMethodInfo(AFormClass, AMethod, [AHandler](TComponent& AForm) -> TNotifyEvent {
    F* Form = &dynamic_cast<F&>(AForm);
    return [Form, AHandler](TObject* Sender) { (Form->*AHandler)(Sender); };
  });
}

// ---- Reading ---------------------------------------------------------------------------------------
// Reads a description into ARoot: the root object's class must be ARoot's class (or a registered
// ancestor of it). Children are created with ARoot as owner and their enclosing object as parent.
// ARoot and everything created stay in the loading state; the caller ends it (EndLoading).
// Returns the components created, in creation order.
std::vector<TComponent*> ReadDescription(TComponent& ARoot, std::string_view AText,
                                         const std::string& ASourceName);
