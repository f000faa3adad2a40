// Kestro Tovarin Setup: one window that turns four entries into a QR Code for the Kestro mobile app.
// Takes no command line, reads and writes no files.

#include <exception>

#include "MainFormU.h"
#include "forms.h"

int main() {
  // Every module has set itself up before main: the layer's application and screen objects, the
  // registered classes and the linked-in form description and icon.
  try {
    RequireDerivedFormResource = true;
    Application.SetScaled(true);
    Application.Initialize();
    Application.CreateForm(MainForm);
    Application.Run();
  } catch (const std::exception& E) {
    // Start-up failed (a form description that cannot be read): report it, end with a failure.
    Application.HandleException(E);
    return 1;
  }
  return 0;
}
