// Values as a description writes them, and the class registry that the Register... functions fill.
#include <algorithm>
#include <cctype>
#include <limits>
#include <map>
#include <string>

#include "formregistry.h"

// ---- Values ----------------------------------------------------------------------------------------

TPropertyValue TPropertyValue::Integer(int64_t AValue) {
  // The full 64-bit value is kept here; the 32-bit range is checked only when AsInteger reads it,
  // so an oversized literal fails at the property that asks for an integer.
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

// Builds the message from both kinds; for example, AsString on Integer(7) raises "expected a
// string, found the number 7".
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
  // Example: 2147483647 passes, while 2147483648 or -2147483649 raises, naming the number.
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
  // The comparison uses a lower-case copy, so True, TRUE and true are all accepted; the error
  // still quotes the identifier as written.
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
  // An integer colour passes through uint32_t, so -1 keeps its bit pattern as 0xFFFFFFFF; there is
  // no range check here, and only the low 32 bits survive.
  if (FKind == pvInteger) return static_cast<TColor>(static_cast<uint32_t>(FInteger));
  TColor Color = clBlack;
  // A string or set value fails inside AsIdent with WrongKind; an identifier that IdentToColor
  // does not know raises "unknown value".
  if (!IdentToColor(AsIdent(), Color)) BadEnumerator(FText);
  return Color;
}

const std::vector<std::string>& TPropertyValue::AsSet() const {
  if (FKind != pvSet) WrongKind("a set");
  return FItems;
}

// ---- Registry --------------------------------------------------------------------------------------

namespace formregistry {

namespace {

using TRegistry = std::map<std::string, TClassEntry>;

TRegistry& Registry() {
  static TRegistry Table;
  static bool PlatformRegistered = false;
  // The flag is set before RegisterPlatformClasses runs because that function calls the
  // Register... functions, which come back here; if the flag were set afterwards, the recursion
  // would never end.
  if (!PlatformRegistered) {
    PlatformRegistered = true;
    RegisterPlatformClasses();
  }
  return Table;
}

// operator[] creates an empty entry on demand, so members may be registered before their class;
// that entry has no parent and no factory until RegisterClassInfo fills it.
TClassEntry& EntryFor(const std::string& AClassName) { return Registry()[AClassName]; }

}  // namespace

const TClassEntry* FindEntry(const std::string& AClassName) {
  const TRegistry& Table = Registry();
  const auto It = Table.find(AClassName);
  return It == Table.end() ? nullptr : &It->second;
}

}  // namespace formregistry

using formregistry::EntryFor;
using formregistry::FindEntry;
using formregistry::TClassEntry;

void RegisterClassInfo(const std::string& AClassName, const std::string& AParentName,
                       TComponentFactory AFactory) {
  // Registering a class again replaces its parent and factory but keeps the members already
  // registered under it.
  TClassEntry& Entry = EntryFor(AClassName);
  Entry.Parent = AParentName;
  Entry.Factory = std::move(AFactory);
}

void RegisterPropertyInfo(const std::string& AClassName, const std::string& AProperty,
                          TPropertySetter ASetter) {
  // A second registration of the same property name replaces the first.
  EntryFor(AClassName).Properties[AProperty] = std::move(ASetter);
}

void RegisterSubObjectInfo(const std::string& AClassName, const std::string& AProperty,
                           TSubObjectGetter AGetter) {
  EntryFor(AClassName).SubObjects[AProperty] = std::move(AGetter);
}

void RegisterEventInfo(const std::string& AClassName, const std::string& AProperty, TEventInfo AInfo) {
  // insert_or_assign is used because TEventInfo holds a std::type_index, which has no default
  // constructor, so operator[] cannot create the slot.
  EntryFor(AClassName).Events.insert_or_assign(AProperty, std::move(AInfo));
}

void RegisterFieldInfo(const std::string& AFormClass, const std::string& AField, TFieldSetter ASetter) {
  EntryFor(AFormClass).Fields[AField] = std::move(ASetter);
}

void RegisterMethodInfo(const std::string& AFormClass, const std::string& AMethod, TMethodInfo AInfo) {
  EntryFor(AFormClass).Methods.insert_or_assign(AMethod, std::move(AInfo));
}

void RegisterReferenceInfo(const std::string& AClassName, const std::string& AProperty,
                           TReferenceSetter ASetter) {
  EntryFor(AClassName).References[AProperty] = std::move(ASetter);
}

// This is also true for a name that only has members registered, since EntryFor creates the entry.
bool IsClassRegistered(const std::string& AClassName) { return FindEntry(AClassName) != nullptr; }
