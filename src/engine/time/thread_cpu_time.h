#pragma once

namespace gf {

// Seconds of CPU the calling thread has used so far. A frame's cost is the difference of two
// readings: unlike the wall clock it leaves out the time the thread spends waiting (for a loading
// worker, for the display), which is not work the frame does.
double ThreadCpuSeconds();

}  // namespace gf
