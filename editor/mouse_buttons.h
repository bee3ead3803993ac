// What the mouse buttons do on a drawing pass.
#pragma once

// On the button mask read at the start of the pass: the left button alone
// switches drawing on or off; the right button alone frees the mouse until
// the next right click, so it can be moved on the desk while the cursor
// stays. Any other mask does nothing.
void MouseButtonActions();
