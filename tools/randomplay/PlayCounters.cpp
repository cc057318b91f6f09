/*
 * Merges one set of figures into another: totals add up, while the longest rally and the frame
 * delays keep their extremes. A new counter needs its own line here, or merging loses it.
 */
#include "PlayCounters.h"

#include <algorithm>

namespace randomplay {

void PlayCounters::Add(const PlayCounters& other) {
  frames += other.frames;
  keyReads += other.keyReads;
  titleScreens += other.titleScreens;
  levelMenus += other.levelMenus;
  twoPlayerMatches += other.twoPlayerMatches;
  for (std::size_t i = 0; i < computerMatches.size(); ++i)
    computerMatches[i] += other.computerMatches[i];
  rallies += other.rallies;
  points += other.points;
  escapesAfterPoints += other.escapesAfterPoints;
  for (std::size_t i = 0; i < victories.size(); ++i)
    victories[i] += other.victories[i];
  longestRallyHits = std::max(longestRallyHits, other.longestRallyHits);
  // The defaults, 1000 and 0, lie outside the 5 to 205 allowed for a frame, so a run without
  // frames does not disturb the extremes.
  lowestFrameDelay = std::min(lowestFrameDelay, other.lowestFrameDelay);
  highestFrameDelay = std::max(highestFrameDelay, other.highestFrameDelay);
  framesAtFloor += other.framesAtFloor;
  keysDuringStarField += other.keysDuringStarField;
  keysDuringGrid += other.keysDuringGrid;
  clippedStarFieldPixels += other.clippedStarFieldPixels;
  clippedGridPixels += other.clippedGridPixels;
}

}  // namespace randomplay
