// The danger highlight of the main chart view after the operator's settings changed the highlight words.
#pragma once

// Refreshes the danger highlight window when shown, and gives the main chart view the anti-grounding word
// and the route word while route highlights are shown (else 0).
void ApplyDangerHighlight();
