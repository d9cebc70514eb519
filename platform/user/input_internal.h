#pragma once
// Private to platform/user: key states and hot keys, shared by input, TranslateMessage and the
// hot key table.

#include "platform/core/types.h"

namespace olza::user {

// VK_LSHIFT and VK_RSHIFT are VK_SHIFT in messages (and likewise Control and Alt).
BYTE generic_key(BYTE vk);
// Records a press or release in a key state table (0x80 down, 0x01 toggled at each press), for
// the key and for its generic key.
void apply_key(BYTE* keys, BYTE vk, bool down);
// Under the lock, when a key is injected: a matching hot key posts WM_HOTKEY; true when the key
// event is thereby used up.
bool hot_key_event(BYTE vk, bool down);

} // namespace olza::user
