#pragma once

// The 3D objects that skins place in a 3D viewer, each drawing model data in view positions
// (0 to 1 across the displayed range of each axis's viewer configuration):
//   - C3DColorSurface: a surface object sampled on a regular grid and drawn as quads coloured by
//     a colour gradient of its value, as points, wireframe or solid;
//   - C3DGrid: the three coordinate planes through the origin point (the axes' default values),
//     with lines at the axes' positions;
//   - C3DXYZCurves: a curve in space whose x comes from one curve object, y from another and z
//     from their common parameter, with a translucent curtain down to the origin axis.
//
// Work is bounded whatever the configurations say: at most 1,023 quads along each axis of a
// surface, 4,096 lines per direction of a grid axis and 65,536 curve points. Samples that are not
// finite leave out the quads or segments they belong to; the others are held in the guard band of
// GraphSampling.h. The objects redraw through their changed event (C3DObjectBase). GUI thread
// only.

#include "Zelvo/DataModel/Controls/CurveViewer.h"
#include "Zelvo/DataModel/GUIWidgets/ColorGradient.h"
#include "Zelvo/GUI/OpenGL/3DObject.h"

#include <vector>

namespace Zelvo {
namespace DataModel {
namespace GUIWidgets {

class C3DColorSurface : public GUI::OpenGL::C3DObjectBase
{
public:
    enum EDrawStyle
    {
        ePoints = 0,
        eWireframe = 1,
        eSolid = 2
    };
    static constexpr int kMaxSteps = 1023;

    // Black to white, solid. The surface outlives the object or is replaced through
    // GetSurfaceViewer().Connect first.
    explicit C3DColorSurface(Controls::TIConstCaptureSurface& surface);
    ~C3DColorSurface() override;

    int GetDrawStyle() const { return m_drawStyle; }
    // Any value other than points and wireframe draws solid. Each setter redraws when changed.
    void SetDrawStyle(int style);
    void SetLowColor(const Graphics::CColor& color);
    void SetHighColor(const Graphics::CColor& color);
    Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

protected:
    void Draw() override;

private:
    struct CSample
    {
        float z;
        float rgb[3];
        bool valid;
    };
    CSample Sample(float x, float y) const;
    void Emit(float x, float y, const CSample& sample) const;

    Controls::CSurfaceViewer m_viewer;
    Graphics::CColor m_lowColor;
    Graphics::CColor m_highColor;
    int m_drawStyle;
    CColorGradient m_gradient;
    // The previous column's samples, one per y sample; kept between draws.
    std::vector<CSample> m_row;
};

class C3DGrid : public GUI::OpenGL::C3DObjectBase
{
public:
    static constexpr int kMaxLines = 4096;

    // The descriptions outlive the object or are replaced through the configurations first.
    C3DGrid(Objects::IConstParamInfo& xInfo, Objects::IConstParamInfo& yInfo, Objects::IConstParamInfo& zInfo);
    ~C3DGrid() override;

    Controls::CParamViewerConfig& GetXConfig() { return m_x; }
    Controls::CParamViewerConfig& GetYConfig() { return m_y; }
    Controls::CParamViewerConfig& GetZConfig() { return m_z; }

protected:
    void Draw() override;

private:
    Controls::CParamViewerConfig m_x;
    Controls::CParamViewerConfig m_y;
    Controls::CParamViewerConfig m_z;
    Graphics::CColor m_color;
};

class C3DXYZCurves : public GUI::OpenGL::C3DObjectBase
{
public:
    static constexpr int kMaxPoints = 65536;

    // Black, 1024 positions. The curves outlive the object or are replaced through the curve
    // viewers' Connect first.
    C3DXYZCurves(Controls::TIConstCaptureCurve& xCurve, Controls::TIConstCaptureCurve& yCurve);
    ~C3DXYZCurves() override;

    int GetPositionsCount() const { return m_positionsCount; }
    // Each redraws when changed.
    void SetPositionsCount(int count);
    void SetColor(const Graphics::CColor& color);
    Controls::CCurveViewer& GetXCurveViewer() { return m_xViewer; }
    Controls::CCurveViewer& GetYCurveViewer() { return m_yViewer; }

protected:
    void Draw() override;

private:
    struct CPoint
    {
        float x, y, z;
        bool valid;
    };

    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    Graphics::CColor m_color;
    int m_positionsCount;
    // Kept between draws.
    std::vector<CPoint> m_points;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Zelvo
