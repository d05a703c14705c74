#pragma once

// The `image` command group. Images are resources of the calling web view
// (rid numbers); decoding runs on the shell's worker pool.
//   new { rgba, width, height } -> rid   (rgba: width * height * 4 bytes)
//   from_bytes { bytes }         -> rid   (a PNG or ICO file's bytes)
//   from_path { path }           -> rid   (a PNG or ICO file)
//   rgba { rid }                 -> the pixels as raw bytes
//   size { rid }                 -> { width, height }

#include <memory>

#include <keel/command_group.h>

namespace keel {

class ImageResource;
class ResourceTables;

class ImageGroup final : public CommandGroup {
public:
    ImageGroup();

    Result<void> setup(Host& host, const Json& settings) override;
    bool handle(CallRecord& call) override;

private:
    void create(CallRecord& call);
    void decode(CallRecord& call, bool from_path);
    void rgba(CallRecord& call);
    void size(CallRecord& call);
    // The host's tables, or the rejection when there are none.
    ResourceTables* tables(const CallRecord& call);
    // The caller's image named by the `rid` argument, or the rejection.
    std::shared_ptr<ImageResource> held_image(const CallRecord& call);

    Host* host_ = nullptr;
};

}  // namespace keel
