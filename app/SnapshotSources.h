#pragma once

// Points the report's snapshot fields at the modules that fill them.
void installSnapshotSources();
