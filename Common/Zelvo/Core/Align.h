#pragma once

// Alignment of a box inside the space given to it, as skins write it (0, 1, 2). Stored as plain
// ints where skins set them: any other value is possible and each user says what it does.

namespace Zelvo {
namespace Core {
namespace Align {

enum EHAlign
{
    eLeft = 0,
    eHCentre = 1,
    eRight = 2
};

enum EVAlign
{
    eTop = 0,
    eVCentre = 1,
    eBottom = 2
};

} // namespace Align
} // namespace Core
} // namespace Zelvo
