// The anti-grounding look-ahead worker thread of a chart view.
#pragma once

// The thread body: runs while the view's anti-grounding record's run flag is set, waking on its event or
// after its wait interval. `argument` is the view.
void AntiGroundingWorker(void* argument);
