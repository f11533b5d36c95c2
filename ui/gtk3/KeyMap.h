// GDK key events as the neutral key codes of ui/Keys.h, and key codes as the
// accelerators shown beside menu items.
#pragma once
#include <gdk/gdk.h>

#include "ui/Keys.h"

namespace ui::gtk3 {

// The modifier bits (K_SHIFT, K_CTRL, K_ALT) of a GDK event's state.
dword ModifierBits(guint state);

// The key code of a press (or, with release, of a release) of keyval with the
// modifiers in state; 0 for an event the model is not told about (the
// release of a character key, a key without a code).
dword TranslateKey(guint keyval, guint state, bool release);

// The GDK key and modifiers of a key code, to show a menu accelerator; false
// when the key has no GDK form.
bool KeyToAccelerator(dword key, guint& keyval, GdkModifierType& mods);

}  // namespace ui::gtk3
