#pragma once

// The test bundle's plug-in GUI: an isolation view holding a light-widget host whose picture is
// known (red left half, blue right half, 240 x 120), so that the host's editor command and the
// editor bridge can be checked on pixels. A drag on the blue half changes the gain 1 dB per pixel
// upwards as one edit gesture, as a knob does: touch, a value per move, release. Test code, made
// of the toolkit's classes.

#include "Zelvo/Audio/Plugin/PluginGUI.h"

#include <memory>

template <typename T>
class AAX_CParameter;

namespace TesselTest {

const int kGainEditorWidth = 240;
const int kGainEditorHeight = 120;

class CGainEditorGUI : public Zelvo::Audio::Plugin::CHeadlessPluginGUI
{
public:
    CGainEditorGUI();
    ~CGainEditorGUI() override;

    bool Open(void* parentView) override;
    void Close() override;
    void SetVisible(bool visible) override;
    Zelvo::Core::C2DPoint GetSize() override;
    void* GetNativeHandle() override;

    // The parameter a drag changes; not owned, null for none.
    void SetGainParameter(AAX_CParameter<float>* parameter) { gain = parameter; }

private:
    class CDragArea;
    struct CViews;
    std::unique_ptr<CViews> views;
    AAX_CParameter<float>* gain = nullptr;
};

} // namespace TesselTest
