#pragma once
#include <string>

// Adds the content check that every text with an id, and every id its
// alsoShows lists, fits its rect in every language at every text size
// (shrunk to its floor, then wrapped, measured with the interface fonts);
// --validate-content runs it. Without the fonts it reports that instead of
// guessing.
void addTextFitRule(const std::string& contentDir);
