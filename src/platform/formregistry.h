// The class registry behind formreader.h's Register... functions, as the form reader looks classes
// and their members up. Internal to the form reader.
#pragma once

#include <map>
#include <set>
#include <string>

#include "formreader.h"

namespace formregistry {

struct TClassEntry {
  std::string Parent;
  TComponentFactory Factory;
  std::map<std::string, TPropertySetter> Properties;
  std::map<std::string, TSubObjectGetter> SubObjects;
  std::map<std::string, TEventInfo> Events;
  std::map<std::string, TFieldSetter> Fields;
  std::map<std::string, TMethodInfo> Methods;
  std::map<std::string, TReferenceSetter> References;
};

// The entry of a registered class, or none.
const TClassEntry* FindEntry(const std::string& AClassName);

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

// The platform's own classes (formclasses.cpp); the registry registers them on first use.
void RegisterPlatformClasses();

}  // namespace formregistry
