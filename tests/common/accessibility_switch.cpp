#include "accessibility_switch.h"

// Qt offers no public switch: its own tests reach the platform's accessibility this way.
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

void SwitchAccessibility(bool AOn) {
  QPlatformIntegration* Platform = QGuiApplicationPrivate::platformIntegration();
  if (QPlatformAccessibility* Accessibility = Platform != nullptr ? Platform->accessibility() : nullptr)
    Accessibility->setActive(AOn);
}
