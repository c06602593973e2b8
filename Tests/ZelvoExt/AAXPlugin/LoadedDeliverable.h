#pragma once

// A deliverable's bundle loaded in process as the host program loads it, making instances of its
// first effect at 48 kHz; a bundle that does not load, or an instance that cannot be made, is a
// test failure.

#include "Host/Session.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace AdapterTest {

class CLoadedDeliverable
{
public:
    static constexpr double kRate = 48000.0;

    explicit CLoadedDeliverable(const std::string& path)
    {
        std::string error;
        if (loaded.Load(path.c_str(), error))
            description = TesselHost::FirstEffect(loaded, error);
        EXPECT_NE(nullptr, description) << error;
    }

    // Null (with a failure) when the bundle did not load.
    std::unique_ptr<TesselHost::CHostInstance> NewInstance()
    {
        std::string error;
        std::unique_ptr<TesselHost::CHostInstance> instance;
        if (description != nullptr)
            instance = TesselHost::CreateInstance(*description, kRate, error);
        EXPECT_NE(nullptr, instance) << error;
        return instance;
    }

private:
    TesselHost::CLoadedBundle loaded;
    const TesselHost::SEffectDescription* description = nullptr;
};

} // namespace AdapterTest
