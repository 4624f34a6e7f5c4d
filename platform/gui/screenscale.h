#pragma once

namespace tavil::platform {

// Called before the application object is made. A screen of 120 or 144 DPI
// (Xft.dpi) is drawn one pixel to the pixel, its fonts and the windows'
// twips following its resolution (12 or 10 twips to the pixel), rather than
// scaled by a fraction such as 1.25, at which Qt leaves out one-pixel lines
// like the frames of lists. From 192 DPI the scale is a whole multiple.
void chooseWholeScreenScale();

} // namespace tavil::platform
