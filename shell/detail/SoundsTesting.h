#pragma once

/// Tests only: forgets the remembered effect ids, the preloads and the music state, as at process start.
void resetSoundsForTesting();
