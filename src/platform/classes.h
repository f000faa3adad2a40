// Root classes of the GUI class library layer: objects, components with ownership and loading state,
// notification events, the exception class and small bit sets.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

// A set of enumerators (each below 64), one bit per enumerator.
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> AItems) {
    for (E Item : AItems) Include(Item);
  }
  constexpr void Include(E AItem) { FBits |= Bit(AItem); }
  constexpr void Exclude(E AItem) { FBits &= ~Bit(AItem); }
  constexpr bool Contains(E AItem) const { return (FBits & Bit(AItem)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr uint64_t Bit(E AItem) { return uint64_t{1} << static_cast<unsigned>(AItem); }
  uint64_t FBits = 0;
};

// The general exception class: a message.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& AMessage) : std::runtime_error(AMessage) {}
  std::string Message() const { return what(); }
};

// A stored form description could not be read (unknown class, property or handler, bad value, ...).
class EReadError : public Exception {
 public:
  using Exception::Exception;
};

// A named resource (for example a form description) is missing.
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};

inline const std::string EmptyStr;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The class name as declared ("TBarcodeQR"). Derived from run-time type information, so a
  // class gets the right name without overriding; inside a constructor it names the class whose
  // constructor runs.
  virtual std::string ClassName() const;
};

// Objects with assignable state that a form description can reach through a property (fonts).
class TPersistent : public TObject {};

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Modifier keys and mouse buttons held down during an input event; ssDouble marks the second press
// of a double click.
// clang-format off
enum TShiftStateEnum { ssShift, ssAlt, ssCtrl, ssMeta, ssLeft, ssRight, ssMiddle, ssExtra1, ssExtra2, ssDouble };
// clang-format on
using TShiftState = TSet<TShiftStateEnum>;

// The name of an event handler type, for messages that bind handlers by name. Each handler type
// names itself beside its declaration.
template <class E>
inline constexpr const char* EventTypeName = nullptr;
template <>
inline constexpr const char* EventTypeName<TNotifyEvent> = "TNotifyEvent";

enum TComponentStateItem { csLoading, csReading, csDestroying };
using TComponentState = TSet<TComponentStateItem>;

// A component owns the components created with it as owner and destroys them with itself
// (last created first).
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& AValue) { FName = AValue; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t AValue) { FTag = AValue; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int AIndex) const { return FComponents.at(static_cast<size_t>(AIndex)); }
  TComponent* FindComponent(const std::string& AName) const;

  TComponentState ComponentState() const { return FComponentState; }
  bool IsLoading() const { return FComponentState.Contains(csLoading); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }

  // Loading state, set and cleared by the form reader.
  void SetLoading(bool AValue);
  // Called once after the form reader has set every property and cleared the loading state.
  virtual void Loaded() {}

 protected:
  // Marks the component as being destroyed; derived destructors call it first so that no change
  // event is raised while the parts are torn down.
  void BeginDestroy() { FComponentState.Include(csDestroying); }
  void DestroyComponents();

 private:
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::string FName;
  int32_t FTag = 0;
  std::vector<TComponent*> FComponents;
  TComponentState FComponentState;
};
