/*
 * Adapts the kit's screen colour sampler to ColorValue. pickColor forwards the request to the
 * sampler and converts whatever the sampler reports. The default constructor delegates with
 * default options, and the sampler is owned for the whole life of the service.
 */
#include "desktop/ScreenColorSamplerService.h"

#include <utility>

ScreenColorSamplerService::ScreenColorSamplerService()
    : ScreenColorSamplerService(VevoZov::VazeScreenColorSamplerOptions{}) {}

ScreenColorSamplerService::ScreenColorSamplerService(VevoZov::VazeScreenColorSamplerOptions options)
    : sampler_(std::make_unique<VevoZov::VazeScreenColorSampler>(std::move(options))) {}

ScreenColorSamplerService::~ScreenColorSamplerService() = default;

void ScreenColorSamplerService::pickColor(Completion completion) {
    // The kit already defers the call to the event loop; the completion only needs converting.
    sampler_->pick([completion = std::move(completion)](std::optional<VevoZov::VazeSampledColor> sampled) {
        // A cancelled pick arrives as an empty optional and is passed on as std::nullopt with no
        // conversion.
        completion(sampled ? std::optional(colorValue(*sampled)) : std::nullopt);
    });
}

VedeRirurCore::ColorValue ScreenColorSamplerService::colorValue(const VevoZov::VazeSampledColor& sampled) {
    return VedeRirurCore::ColorValue(sampled.red, sampled.green, sampled.blue, sampled.alpha);
}
