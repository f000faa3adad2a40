// Turns the toolkit's accessibility on or off in a test process, as a screen reader turns it on
// over the accessibility bus. Needs the application (any control makes it).
#pragma once

void SwitchAccessibility(bool AOn);
