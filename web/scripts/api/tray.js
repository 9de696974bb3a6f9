// The tray namespace: icons in the system tray. This shell runs no tray
// service, so every call is answered "plugin tray not found"; the class is
// here so that pages written for shells that have one still load.
const tray = (() => {
  const command = (name) => "plugin:tray|" + name;
  const menuArgument = (menu) => (menu ? [menu.rid, menu.kind] : null);

  class TrayIcon extends core.Resource {
    constructor(rid, id) {
      super(rid);
      this.id = id;
    }

    static async getById(id) {
      const rid = await core.invoke(command("get_by_id"), { id });
      return rid ? new TrayIcon(rid, id) : null;
    }
    static async removeById(id) {
      return core.invoke(command("remove_by_id"), { id });
    }
    // options: {id, icon, menu, tooltip, title, showMenuOnLeftClick, iconAsTemplate, tempDirPath, action}
    static async new(options = {}) {
      const { action, ...rest } = options;
      const handler = new core.Channel();
      if (action) handler.onmessage = (message) => action(message);
      if (rest.icon) rest.icon = image.transformImage(rest.icon);
      if (rest.menu) rest.menu = menuArgument(rest.menu);
      const [rid, id] = await channelCalls.invokeWithChannel(handler, command("new"), { options: rest, handler });
      return new TrayIcon(rid, id);
    }

    async setIcon(icon) {
      return core.invoke(command("set_icon"), { rid: this.rid, icon: icon ? image.transformImage(icon) : null });
    }
    async setIconWithAsTemplate(icon, asTemplate) {
      return core.invoke(command("set_icon_with_as_template"), {
        rid: this.rid,
        icon: icon ? image.transformImage(icon) : null,
        asTemplate,
      });
    }
    async setMenu(menu) {
      return core.invoke(command("set_menu"), { rid: this.rid, menu: menuArgument(menu) });
    }
    async setTooltip(tooltip) {
      return core.invoke(command("set_tooltip"), { rid: this.rid, tooltip });
    }
    async setTitle(title) {
      return core.invoke(command("set_title"), { rid: this.rid, title });
    }
    async setVisible(visible) {
      return core.invoke(command("set_visible"), { rid: this.rid, visible });
    }
    async setTempDirPath(path) {
      return core.invoke(command("set_temp_dir_path"), { rid: this.rid, path });
    }
    async setIconAsTemplate(asTemplate) {
      return core.invoke(command("set_icon_as_template"), { rid: this.rid, asTemplate });
    }
    async setShowMenuOnLeftClick(onLeft) {
      return core.invoke(command("set_show_menu_on_left_click"), { rid: this.rid, onLeft });
    }
  }

  return Object.freeze({ TrayIcon });
})();
