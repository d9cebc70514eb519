#pragma once
// Power cuts, replayed. A PowerCut records what calls change in the files under one host folder
// (through the platform's file-operations seam, or told by hand for a writer that goes past it),
// then lays out in that folder, one after another, every state of the files that a power cut at
// any point of those calls can leave, for a check to open afresh. The disk is taken to keep:
// - every write and size change of a file made before a flush of that file;
// - of the later ones any subset, each whole or missing; a write that grew the file may also
//   leave the new size with zeros where its bytes were to go;
// - names (files made, renamed or removed) in the order they changed: all of them up to the last
//   one whose folder was flushed after it, and of the later ones any first few;
// - a folder made through the seam (CreateDirectory) once its parent was flushed after it;
//   before, it may be missing with all that was made in it, as one of those names.
// Folders made past the seam are not recorded: such a folder is there whenever a file in it is.
// Where a cut point leaves more states than asked for, a fixed sample of them is laid out: none
// and all of its unflushed changes, each one alone, all but each one, then seeded draws.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace olza::testkit {

class PowerCut {
public:
    // Where a cut fell: after `returned` calls had returned, and within the next one when
    // `inside` (some of its changes made). `changes`: how many changes were made before it.
    struct Cut {
        int returned = 0;
        bool inside = false;
        size_t changes = 0;
        std::string kept; // which unflushed changes this state keeps, for messages
        // The same for every cut that leaves the same files (a check that reads only the files
        // may keep its answer by it).
        size_t files = 0;
        // The cut point left more states than asked for: this is one of the sample laid out.
        bool sampled = false;
    };

    explicit PowerCut(std::filesystem::path folder);
    ~PowerCut();
    PowerCut(const PowerCut&) = delete;
    PowerCut& operator=(const PowerCut&) = delete;

    // Runs body as the next call, recording its changes. The first call takes the files as they
    // are as what the disk holds.
    void call(const std::function<void()>& body);
    // Lays out each distinct state (at most per_cut of one cut point) and calls check with it
    // there; returns how many were checked. The folder then holds the files as the calls left
    // them. A check may change the files it is given.
    size_t each_state(const std::function<void(const Cut&)>& check, size_t per_cut = 48);

    size_t changes() const;
    // Files whose relative path ends with suffix are left out (SQLite's shared-memory index,
    // which a restart rebuilds).
    void ignore_suffix(std::string suffix);

    // For a writer whose calls do not pass the seam (told while a call runs): paths are host
    // paths under the folder.
    void wrote(const std::filesystem::path& file, uint64_t offset, std::string_view bytes);
    void resized(const std::filesystem::path& file, uint64_t size);
    // A flush of the file; with_folder also of its folder (a new journal's first sync).
    void flushed(const std::filesystem::path& file, bool with_folder = false);
    void removed(const std::filesystem::path& file);
    void flushed_folder(const std::filesystem::path& folder);

    struct Model;

private:
    std::unique_ptr<Model> m;
};

} // namespace olza::testkit
