#pragma once
// What the store's harnesses share: a device root of their own for the whole run, with the
// settings loaded and the store's folders made, and the store's files written from an input.

#include <string>
#include <string_view>

namespace pointstore_fuzz {

// Makes the run's device and loads the settings, once; the overwrite question answers yes.
void prepare_device();
// Forgets the boxes the store raised (they are answered at once and only counted), with the
// list's memory, so that an input ends with the memory it started with.
void forget_boxes();
// Makes the file of a device path hold bytes (written on the host, as a memory card holds it),
// writing only the pages that differ from what it holds.
void put_file(std::u16string_view device_path, std::string_view bytes);
void remove_file(std::u16string_view device_path);

} // namespace pointstore_fuzz
