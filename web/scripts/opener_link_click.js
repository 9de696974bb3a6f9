// Clicks on links that ask for a new window (target "_blank", or Control or
// Shift held) go to the desktop's default application through the opener
// instead of the web view. Command and Alt clicks keep their usual meaning.
// The call is not awaited: where the page may not use the opener, the
// refusal shows up only as an unhandled rejection.
const openedProtocols = ["http:", "https:", "mailto:", "tel:"];

function linkOf(event) {
  for (const target of event.composedPath()) {
    if (typeof target.tagName === "string" && target.tagName.toUpperCase() === "A") return target;
  }
  return null;
}

// An SVG link keeps its address and its target in animated strings.
function textOf(value) {
  if (typeof value === "string") return value;
  return value && typeof value.baseVal === "string" ? value.baseVal : "";
}

window.addEventListener("click", (event) => {
  if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
  const link = linkOf(event);
  if (!link) return;
  const href = textOf(link.href);
  if (!href) return;
  if (textOf(link.target) !== "_blank" && !event.ctrlKey && !event.shiftKey) return;
  let url;
  try {
    url = new URL(href, document.baseURI);
  } catch {
    return;
  }
  if (!openedProtocols.includes(url.protocol)) return;
  event.preventDefault();
  window.__SHELL_INTERNALS__.invoke("plugin:opener|open_url", { url });
});
