#pragma once

namespace platform {

// A label that shows a value (a number, a path, a status) and has an accessible name is read by
// a screen reader as its name and its value: "Activity Number: 120148". Without this, the name
// would hide the value, and without a name the value would be read alone. Installed once per
// program; the windows call it before they set up their controls.
void readValueLabelsWithTheirNames();

} // namespace platform
