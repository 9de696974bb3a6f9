// Drag regions: pressing an element marked data-shell-drag-region moves the
// window, as pressing a title bar does, and a double click maximises or
// restores it. Controls inside a region keep working: a press that lands on
// a clickable element which is not itself marked is left to the page.
//
// `target` receives the mouse events, `isMacOS` selects that system's
// double-click rule, `invoke` sends a window command. The shell installs it
// on window; the commands' refusals are left unhandled, as any refused call.
function installDragRegions(target, isMacOS, invoke) {
  const attribute = "data-shell-drag-region";
  const clickableTags = new Set(["A", "BUTTON", "INPUT", "SELECT", "TEXTAREA", "LABEL", "SUMMARY"]);
  const clickableRoles = new Set(["button", "link", "menuitem", "tab", "checkbox", "radio", "switch", "option"]);

  function isClickable(element) {
    if (clickableTags.has(element.tagName)) return true;
    const editable = element.getAttribute("contenteditable");
    if (editable !== null && editable !== "false") return true;
    const tabindex = element.getAttribute("tabindex");
    if (tabindex !== null && tabindex !== "-1") return true;
    return clickableRoles.has(element.getAttribute("role"));
  }

  // Walks from the pressed element outwards; the first element that decides
  // ends the walk.
  function startsOnDragRegion(event) {
    for (const node of event.composedPath()) {
      if (!(node instanceof Element)) continue;
      const value = node.getAttribute(attribute);
      if (value === null) {
        if (isClickable(node)) return false;
        continue;
      }
      if (value === "false") return false;
      if (value === "deep") return true;
      // "", "true" (and any other value): the marked element itself, not
      // what it contains.
      return node === event.target;
    }
    return false;
  }

  // macOS toggles on the release of the second click, and only when the
  // pointer has not moved in between.
  let pressedAt = null;

  target.addEventListener("mousedown", (event) => {
    pressedAt = null;
    if (event.button !== 0 || (event.detail !== 1 && event.detail !== 2)) return;
    if (!startsOnDragRegion(event)) return;
    if (event.detail === 2 && isMacOS) {
      pressedAt = { x: event.screenX, y: event.screenY };
      return;
    }
    event.preventDefault();
    event.stopImmediatePropagation();
    invoke(event.detail === 2 ? "plugin:window|internal_toggle_maximize" : "plugin:window|start_dragging");
  });

  if (isMacOS) {
    target.addEventListener("mouseup", (event) => {
      const pressed = pressedAt;
      pressedAt = null;
      if (!pressed || event.button !== 0 || event.detail !== 2) return;
      if (pressed.x !== event.screenX || pressed.y !== event.screenY) return;
      if (!startsOnDragRegion(event)) return;
      invoke("plugin:window|internal_toggle_maximize");
    });
  }
}
