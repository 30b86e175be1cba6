#pragma once
// Sound clips of the game's built-in resources by name: <folder>/<name>.wav, loaded once and kept.
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Fields.h"

namespace engine {

class AudioClips {
public:
    // The clip, or null when the name names no readable clip; that is logged once per name.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);
    // A name is a plain file name: no '/', '\\', ':', "..", control characters or NUL, never empty.
    static bool IsPlainName(std::string_view name);
    // Where the clips live: the build's synthesized sounds unless set (`--assets`); an empty folder
    // goes back to that default. Setting it forgets the loaded clips.
    static void SetFolder(std::string folder);
    static const std::string& folder();
};

// A clip field of a component: scene files name the clip, code assigns a loaded one.
class AudioClipRef final : public AssetRefBase {
public:
    AudioClipRef() = default;
    AudioClipRef(std::shared_ptr<const AudioClip> clip);  // NOLINT: assigned from Load as is

    const char* typeName() const override { return "AudioClip"; }
    bool Bind(const std::string& name) override;

    const std::shared_ptr<const AudioClip>& shared() const { return clip_; }
    const AudioClip* get() const { return clip_.get(); }
    const AudioClip* operator->() const { return clip_.get(); }
    explicit operator bool() const { return clip_ != nullptr; }

private:
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace engine
