/*
 * Gives objects their declared class name from run-time type information, and keeps each
 * component's list of the components it owns. A component joins its owner's list when constructed
 * and leaves it when destroyed. Destroying a component first destroys those it owns, newest first.
 */
#include "classes.h"

#if !defined(_MSC_VER)
#include <cxxabi.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

// The type's name as written in the source, with any namespace.
std::string TypeName(const std::type_info& AType) {
#if defined(_MSC_VER)
  // MSVC prefixes the name with "class " or "struct ", so only the text after the first space is
  // kept.
  std::string Name = AType.name();  // "class TBarcodeQR"
  const auto Space = Name.find(' ');
  return Space == std::string::npos ? Name : Name.substr(Space + 1);
#else
  int Status = 0;
  std::unique_ptr<char, void (*)(void*)> Demangled(
      abi::__cxa_demangle(AType.name(), nullptr, nullptr, &Status), std::free);
  // If demangling fails, the raw implementation name is returned.
  return Status == 0 && Demangled ? std::string(Demangled.get()) : std::string(AType.name());
#endif
}

}  // namespace

std::string TObject::ClassName() const {
  const std::string Name = TypeName(typeid(*this));
  // Only the class's own name, as declared, without any enclosing namespace.
  const auto Colon = Name.rfind("::");
  // For example, "ns::TBarcodeQR" becomes "TBarcodeQR".
  return Colon == std::string::npos ? Name : Name.substr(Colon + 2);
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner != nullptr) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  BeginDestroy();
  DestroyComponents();
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  // Last created first; each removes itself from the list.
  while (!FComponents.empty()) {
    TComponent* Last = FComponents.back();
    Last->BeginDestroy();
    // Each destructor calls RemoveComponent, which pops this last entry, so the loop ends.
    delete Last;
  }
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  for (TComponent* Component : FComponents)
    if (!AName.empty() && Component->Name() == AName) return Component;
  return nullptr;
}

void TComponent::SetLoading(bool AValue) {
  if (AValue) {
    FComponentState.Include(csLoading);
    FComponentState.Include(csReading);
  } else {
    FComponentState.Exclude(csLoading);
    FComponentState.Exclude(csReading);
  }
}

void TComponent::InsertComponent(TComponent* AComponent) {
  AComponent->FOwner = this;
  FComponents.push_back(AComponent);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It != FComponents.end()) FComponents.erase(It);
  // The owner link is cleared even when the component was not in the list.
  AComponent->FOwner = nullptr;
}
