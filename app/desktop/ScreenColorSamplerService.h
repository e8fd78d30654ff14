#pragma once

#include "base/ColorValue.h"

#include "platform/VazeScreenColorSampler.h"

#include <functional>
#include <memory>
#include <optional>

// Picks a colour anywhere on the screen and hands it back as a ColorValue. The completion runs exactly
// once per pickColor(), later (never inside the call), on the GUI thread: with the colour, its channels
// clamped into 0...1, or with nothing when the user cancelled. A pick while another is open ends the open
// one with nothing and takes over.
class ScreenColorSamplerService {
public:
    using Completion = std::function<void(std::optional<VedeRirurCore::ColorValue>)>;

    ScreenColorSamplerService();
    explicit ScreenColorSamplerService(VevoZov::VazeScreenColorSamplerOptions options);
    ~ScreenColorSamplerService();
    ScreenColorSamplerService(const ScreenColorSamplerService&) = delete;
    ScreenColorSamplerService& operator=(const ScreenColorSamplerService&) = delete;

    void pickColor(Completion completion);

    // The screen colour as the engines hold it: sRGB channels clamped into 0...1.
    static VedeRirurCore::ColorValue colorValue(const VevoZov::VazeSampledColor& sampled);

    VevoZov::VazeScreenColorSampler& sampler() { return *sampler_; }

private:
    std::unique_ptr<VevoZov::VazeScreenColorSampler> sampler_;
};
