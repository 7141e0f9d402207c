#pragma once
// The layouts of a window shown for the first time, settled before it paints.

/// Delivers the posted events (layout requests, polish and the like; no paint and no user
/// input) in passes until a pass delivers no layout request, at most `maxPasses` passes. A
/// window shown for the first time settles its layouts one level of its widget tree per pass of
/// the event loop, and repaints after each pass: left to the progress reports of a long opening,
/// those passes would repaint the whole window several times in the middle of the work.
void settleLayouts(int maxPasses = 16);
