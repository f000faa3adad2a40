// Forms, the application object and the screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter,
  poWorkAreaCenter
};

// A top-level window. Its Width and Height are those of its client area. A form starts hidden.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle AValue);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons AValue);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition AValue);
  int32_t DesignTimePPI() const { return FDesignTimePPI; }
  void SetDesignTimePPI(int32_t AValue) { FDesignTimePPI = AValue; }
  // Whether this form is scaled to the screen (with Application.Scaled).
  bool Scaled() const { return FScaled; }
  void SetScaled(bool AValue) { FScaled = AValue; }

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent AValue) { FOnCreate = std::move(AValue); }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(TNotifyEvent AValue) { FOnDestroy = std::move(AValue); }

  void SetVisible(bool AValue) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void Close();

  // Builds the form from the description registered under its class name (see RegisterResource):
  // reads it, scales it from DesignTimePPI to the screen when Application.Scaled and Scaled are on,
  // ends loading, then runs OnCreate. Without a description: an EResNotFound when
  // RequireDerivedFormResource is on and the class is derived from TForm, otherwise only OnCreate.
  void InitFromResource();
  // The same from a description given as text (ASourceName names it in error messages).
  void InitFromDescription(std::string_view AText, const std::string& ASourceName);

  // Multiplies every position and size and every explicit font height by AToPPI / AFromPPI.
  void ScaleForPPI(int32_t AFromPPI, int32_t AToPPI);

 protected:
  virtual void DoCreate();
  void PaintHandle(const TRect& AExposed) override;
  void RealSetText(const std::string& AValue) override;
  TColor GetDefaultColor(TDefaultColorType ADefaultColorType) override;

 private:
  void ApplyWindowFlags();
  void PlaceOnScreen();

  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  int32_t FDesignTimePPI = 96;
  bool FScaled = true;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnDestroy;
};

// A form class must come with its stored description.
extern bool RequireDerivedFormResource;

// Linked-in resources (the program's resource section): form descriptions are registered under
// their form class name, the application icon under "MAINICON" (ICO or PNG bytes). A later
// registration of the same name replaces the earlier one.
void RegisterResource(const std::string& AName, const uint8_t* AData, std::size_t ASize);
void RegisterResource(const std::string& AName, std::string_view AData);
std::string_view FindResource(const std::string& AName);

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Starts the back end (a program that never calls it gets it started on first use).
  void Initialize();
  // Creates a form owned by the application, stores it in AReference, builds it from its
  // description and runs OnCreate; the first form created becomes the main form. An error while
  // building it deletes the form, clears AReference and passes on.
  template <class T>
  void CreateForm(T*& AReference) {
    AReference = nullptr;
    std::unique_ptr<T> Form(new T(this));
    AReference = Form.get();
    FormCreated(Form.get());
    try {
      Form->InitFromResource();
    } catch (...) {
      FormFailed(Form.get());
      AReference = nullptr;
      throw;
    }
    Form.release();
  }
  // Shows the main form (placed by its Position) and runs the message loop until it closes.
  void Run();
  // Handles pending events and paints, then returns.
  void ProcessMessages();
  void Terminate();
  bool Terminated() const { return FTerminated; }

  TForm* MainForm() const { return FMainForm; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool AValue) { FScaled = AValue; }

  // An exception that escaped an event handler: its message goes to the standard error stream.
  void HandleException(const std::exception& AException);
  // The application icon from the "MAINICON" resource: sizes of its images (empty: none).
  std::vector<TSize> IconSizes() const;

 private:
  void FormCreated(TForm* AForm);
  void FormFailed(TForm* AForm);

  TForm* FMainForm = nullptr;
  bool FScaled = false;
  bool FTerminated = false;
};

extern TApplication Application;

class TScreen : public TPersistent {
 public:
  TScreen();
  ~TScreen() override;

  // Vertical pixel density of the screen, as the windowing system reports it (its own settings,
  // such as Qt's QT_FONT_DPI, decide it; the program reads no variable of its own).
  int32_t PixelsPerInch() const;
  // Replaces the density (tests); fonts created afterwards take it.
  void SetPixelsPerInch(int32_t AValue);
  int32_t Width() const;
  int32_t Height() const;
  // The menu font of the system; its Name is the face name.
  TFont& MenuFont();
  TFont& SystemFont();

 private:
  mutable int32_t FPixelsPerInch = 0;
  std::unique_ptr<TFont> FMenuFont;
  std::unique_ptr<TFont> FSystemFont;
};

extern TScreen Screen;
