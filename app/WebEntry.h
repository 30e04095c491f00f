#pragma once

namespace roadhold {

// The game in a browser page: content and saved progress at the page's fixed folders, the frame
// handed to the browser. Returns at once; the page keeps the game running.
int RunWeb();

}  // namespace roadhold
