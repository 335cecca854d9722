// What the developer menu reaches only through the composition root: the screen folders it
// may not include (the camp's ambience director) and the window's picture.
#pragma once

namespace engine {
class Window;
}

namespace game {

class DevMenu;

// The Audio page's ambience switch over the camp map's director.
void hook_dev_menu_pages(DevMenu& menu);
// Screenshots from the window's canvas; null window: none.
void hook_dev_menu_window(DevMenu& menu, engine::Window* window);

}  // namespace game
