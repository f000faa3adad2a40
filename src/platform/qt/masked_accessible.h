// Inside the layer only: what assistive technology learns of a masked (password) line edit.
#pragma once

#include <QAccessible>

class QLineEdit;

namespace qtbackend {

// Puts the masks between a masked line edit and assistive technology: its accessible interface,
// and every accessibility event it raises, carry one mask per character where Qt's carry the text
// (or one mask per UTF-16 unit), and count offsets in characters. The other edits, and every other
// window, are left as Qt presents them. Once, when the application starts.
void InstallAccessibleMasking();
// Gives AEdit the accessible interface its echo mode calls for, in place of one made for the mode
// it had (with accessibility on, Qt makes one as soon as the edit exists).
void RenewAccessibleEntry(QLineEdit* AEdit);
// Where the events go once masked: AHandler, or the platform's bridge when it is null. Gives back
// the one it replaces. (Tests record there exactly what the bridge would be given.)
QAccessible::UpdateHandler PassMaskedEventsTo(QAccessible::UpdateHandler AHandler);
// The events of AEdit's text wait from here until ReleaseAccessibleEvents, which tells them, or
// drops them when the edit they tell of was taken back. One edit at a time: a new hold releases
// the one before it, told.
void HoldAccessibleEvents(const QLineEdit* AEdit);
void ReleaseAccessibleEvents(bool ATell);

}  // namespace qtbackend
