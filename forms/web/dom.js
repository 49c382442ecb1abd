// The page's side of the web runtime (forms/web/runtime.cpp): it builds and updates the DOM as
// the C++ side asks, and its listeners only post what the player did, to the C++ queue.

mergeInto(LibraryManager.library, {
  $FormsWeb__deps: ['malloc', 'free',
                    'forms_web_post_click', 'forms_web_post_edit'],
  $FormsWeb: {
    announcer: null,
    pending: [],
    settle: null,
    listening: false,
    host: null,
    window: null,
    windowSize: null,
    controls: [],
    rows: [],
    fitting: false,
    accessKeys: {},
    // The values of forms::ControlKind, which the C++ side gives before it builds a window, and
    // the class of each kind's element.
    kind: null,
    kindClass: null,
    wake: null,
    // One channel for every wait of 0: a new one each time would cost the page a pipe a task.
    channel: null,
    resumeOnMessage: null,

    // The look of every control, as the desktop's style draws it.
    styleSheet: [
      '.forms-web-window { position: relative; overflow: hidden; flex: none; font-family: "Liberation Sans", sans-serif;',
      '                background: #efefef; color: #000; }',
      '.forms-web-window > * { position: absolute; box-sizing: border-box; margin: 0; padding: 0;',
      '                    font-family: inherit; line-height: normal; }',
      '.forms-web-window > [hidden] { display: none; }',
      '.forms-web-label { display: flex; align-items: center; justify-content: flex-start; text-align: left;',
      '               white-space: pre-wrap; overflow: hidden; overflow-wrap: break-word; }',
      '.forms-web-label.forms-web-centred { justify-content: center; text-align: center; }',
      '.forms-web-label > span { min-width: 0; }',
      // Only what acts takes a tap, so that a label or a frame never covers a control's reach.
      '.forms-web-label, .forms-web-shape { pointer-events: none; }',
      '.forms-web-flat { border: 1px solid #000; }',
      '.forms-web-sunken { border: 2px solid; border-color: #808080 #ffffff #ffffff #808080;',
      '                box-shadow: inset 1px 1px #404040; }',
      // A text box is drawn by its background, inside the reach of its taps (reachOut); where a
      // button's reach meets it, the box takes the tap.
      '.forms-web-textbox { --forms-web-edge: #b3b3b3; border: none; color: #000; outline: none; z-index: 1;',
      '                 padding: 0 calc(4px + var(--forms-web-reach-x, 0px));',
      '                 background: linear-gradient(#fff, #fff) center / calc(100% - 2px - 2 * var(--forms-web-reach-x, 0px))',
      '                               calc(100% - 2px - 2 * var(--forms-web-reach-y, 0px)) no-repeat,',
      '                             linear-gradient(var(--forms-web-edge), var(--forms-web-edge)) center /',
      '                               calc(100% - 2 * var(--forms-web-reach-x, 0px)) calc(100% - 2 * var(--forms-web-reach-y, 0px)) no-repeat; }',
      '.forms-web-textbox:focus { --forms-web-edge: #3080c0; }',
      '.forms-web-textbox.forms-web-centred { text-align: center; }',
      '.forms-web-textbox.forms-web-problem { color: #ff0000; }',
      '.forms-web-button { border: 1px solid #b0b0b0; border-radius: 2px; color: #000; cursor: default;',
      '                background: linear-gradient(#fdfdfd, #ececec); }',
      '.forms-web-button:active { background: linear-gradient(#dedede, #e8e8e8); }',
      '.forms-web-button.forms-web-painted { border: 2px outset; border-radius: 0;',
      '                              background-image: none; }',
      '.forms-web-button.forms-web-painted:active { border-style: inset; }',
      '.forms-web-button:focus { outline: none; }',
      '.forms-web-button:focus-visible { outline: 1px dotted #000; outline-offset: -5px; }',
      '.forms-web-button::after { content: ""; position: absolute;',
      '                       inset: calc(-1 * var(--forms-web-reach-y, 0px)) calc(-1 * var(--forms-web-reach-x, 0px)); }',
      '.forms-web-shape { border: 1px solid; }',
      '.forms-web-announcer { position: absolute; width: 1px; height: 1px; overflow: hidden;',
      '                   clip-path: inset(50%); white-space: nowrap; }',
    ].join('\n'),


    // The loop waits in forms_web_wait; what a listener posts ends the wait at once.
    wakeLoop: function() {
      var wake = FormsWeb.wake;
      FormsWeb.wake = null;
      if (wake) wake();
    },

    postClick: function(index) {
      _forms_web_post_click(index);
      FormsWeb.wakeLoop();
    },

    postEdit: function(index, text) {
      var size = lengthBytesUTF8(text) + 1;
      var buffer = _malloc(size);
      stringToUTF8(text, buffer, size);
      _forms_web_post_edit(index, buffer);
      _free(buffer);
      FormsWeb.wakeLoop();
    },

    onKeyDown: function(event) {
      if (!event.altKey || event.ctrlKey || event.metaKey || !/^Key[A-Z]$/.test(event.code)) return;
      var index = FormsWeb.accessKeys[event.code.charAt(3)];
      if (index === undefined) return;
      // The browser's own Alt shortcuts (a menu, a history step) must not take the press.
      event.preventDefault();
      event.stopPropagation();
      FormsWeb.controls[index].focus();
      FormsWeb.postClick(index);
    },

    // "&Buy" shows "Buy" with the B underlined; "&&" shows one '&'.
    fillCaption: function(element, marked) {
      element.textContent = '';
      var letter = null;
      var plain = '';
      for (var i = 0; i < marked.length; ++i) {
        var c = marked.charAt(i);
        if (c === '&' && i + 1 < marked.length) {
          c = marked.charAt(++i);
          if (c !== '&' && letter === null) {
            element.appendChild(document.createTextNode(plain));
            var underlined = document.createElement('u');
            underlined.textContent = c;
            element.appendChild(underlined);
            plain = '';
            letter = c.toUpperCase();
            continue;
          }
        }
        plain += c;
      }
      element.appendChild(document.createTextNode(plain));
      return letter;
    },

    // Each saying is a new paragraph of the live region, so that the same text said again is
    // heard again.
    sayPending: function() {
      FormsWeb.settle = null;
      if (!FormsWeb.announcer || FormsWeb.pending.length === 0) return;
      var line = document.createElement('p');
      line.textContent = FormsWeb.pending.map(function(p) { return p.text; }).join('. ');
      FormsWeb.pending = [];
      FormsWeb.announcer.replaceChildren(line);
    },

    // The window keeps its layout and scales as a whole to the largest size that the viewport
    // holds with a margin, never above its own: the browser lays it out at that size, so the text
    // stays sharp. A pinch zooms the visual viewport only, and leaves the fit as it is.
    fitWindow: function() {
      var element = FormsWeb.window;
      if (!element) return;
      var margin = 8;
      var viewport = document.documentElement;
      var scale = Math.min(1, (viewport.clientWidth - 2 * margin) / FormsWeb.windowSize.width,
                           (viewport.clientHeight - 2 * margin) / FormsWeb.windowSize.height);
      // A viewport with no room at all (a hidden frame) still leaves a window one can zoom into.
      scale = Math.max(scale, 0.1);
      element.style.zoom = String(scale);
      FormsWeb.controls.forEach(function(control, index) {
        FormsWeb.reachOut(control, FormsWeb.rows[index], scale);
      });
    },

    // What a tap reaches of a button or a text box is never under 24 CSS pixels either way: where
    // the scaled window draws it smaller, it reaches past its drawn edge, a button through a
    // pseudo-element, a text box through a box larger than the one its background draws.
    reachOut: function(element, row, scale) {
      if (element.tagName !== 'BUTTON' && element.tagName !== 'INPUT') return;
      var least = 24 / scale;
      var x = Math.max(0, (least - row.width) / 2);
      var y = Math.max(0, (least - row.height) / 2);
      var style = element.style;
      if (element.tagName === 'BUTTON') {
        // The pseudo-element is placed from inside the border, as the browser has snapped it.
        var edge = getComputedStyle(element);
        style.setProperty('--forms-web-reach-x', x + parseFloat(edge.borderLeftWidth) + 'px');
        style.setProperty('--forms-web-reach-y', y + parseFloat(edge.borderTopWidth) + 'px');
        return;
      }
      style.setProperty('--forms-web-reach-x', x + 'px');
      style.setProperty('--forms-web-reach-y', y + 'px');
      style.left = row.left - x + 'px';
      style.top = row.top - y + 'px';
      style.width = row.width + 2 * x + 'px';
      style.height = row.height + 2 * y + 'px';
    },

    // A label's text sits in a span that the label centres vertically, as the desktop does.
    setLabelText: function(element, text) {
      element.firstChild.textContent = text;
    },
  },

  forms_web_build_window__deps: ['$FormsWeb'],
  forms_web_build_window: function(hostId, caption, width, height, back) {
    // The program names the element the window goes in; with no name, the body.
    var id = UTF8ToString(hostId);
    var host = id ? document.getElementById(id) : document.body;
    if (!host) throw new Error('the page has no element #' + id + ' to build the window in');
    if (FormsWeb.window) FormsWeb.window.remove();
    var notice = document.querySelector('.forms-web-closed');
    if (notice) notice.remove();
    FormsWeb.host = host;
    if (!document.getElementById('forms-web-style')) {
      var style = document.createElement('style');
      style.id = 'forms-web-style';
      style.textContent = FormsWeb.styleSheet;
      document.head.appendChild(style);
    }
    document.title = UTF8ToString(caption);
    var element = document.createElement('div');
    element.className = 'forms-web-window';
    element.setAttribute('role', 'application');
    element.setAttribute('aria-label', document.title);
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    FormsWeb.windowSize = {width: width, height: height};
    var colour = UTF8ToString(back);
    if (colour) element.style.backgroundColor = colour;
    element.hidden = true;
    host.appendChild(element);
    FormsWeb.window = element;
    // Outside the window's element, so that its children stay the controls in table order.
    if (FormsWeb.announcer) FormsWeb.announcer.remove();
    FormsWeb.pending = [];
    var announcer = document.createElement('div');
    announcer.className = 'forms-web-announcer';
    announcer.setAttribute('aria-live', 'polite');
    announcer.setAttribute('aria-relevant', 'additions');
    host.appendChild(announcer);
    FormsWeb.announcer = announcer;
    FormsWeb.controls = [];
    FormsWeb.rows = [];
    FormsWeb.accessKeys = {};
    if (!FormsWeb.fitting) {
      window.addEventListener('resize', FormsWeb.fitWindow);
      FormsWeb.fitting = true;
    }
    if (!FormsWeb.listening) {
      document.addEventListener('keydown', FormsWeb.onKeyDown, true);
      FormsWeb.listening = true;
    }
  },

  forms_web_set_control_kinds__deps: ['$FormsWeb'],
  forms_web_set_control_kinds: function(label, textBox, button, shape) {
    FormsWeb.kind = {label: label, textBox: textBox, button: button, shape: shape};
    FormsWeb.kindClass = {};
    FormsWeb.kindClass[label] = 'forms-web-label';
    FormsWeb.kindClass[textBox] = 'forms-web-textbox';
    FormsWeb.kindClass[button] = 'forms-web-button';
    FormsWeb.kindClass[shape] = 'forms-web-shape';
  },

  forms_web_add_control__deps: ['$FormsWeb'],
  forms_web_add_control: function(index, name, kind, left, top, width, height, text, back, fore,
                                  fontPx, bold, centred, border, tabOrder, visible, maxLength,
                                  decimal) {
    var caption = UTF8ToString(text);
    var kinds = FormsWeb.kind;
    var element;
    if (kind === kinds.textBox) {
      element = document.createElement('input');
      element.type = 'text';
      element.value = caption;
      element.spellcheck = false;
      element.autocomplete = 'off';
      if (maxLength > 0) element.maxLength = maxLength;
      // A touch screen's keyboard for a number: digits and the decimal separator.
      if (decimal) element.inputMode = 'decimal';
      element.addEventListener('input', function() { FormsWeb.postEdit(index, element.value); });
    } else if (kind === kinds.button) {
      element = document.createElement('button');
      element.type = 'button';
      var letter = FormsWeb.fillCaption(element, caption);
      if (letter !== null) {
        FormsWeb.accessKeys[letter] = index;
        element.setAttribute('aria-keyshortcuts', 'Alt+' + letter);
      }
      element.addEventListener('click', function() { FormsWeb.postClick(index); });
    } else {
      element = document.createElement('div');
      if (kind === kinds.label) {
        element.appendChild(document.createElement('span'));
        FormsWeb.setLabelText(element, caption);
      }
    }
    element.className = FormsWeb.kindClass[kind];
    if (border === 1) element.classList.add('forms-web-flat');
    if (border === 2) element.classList.add('forms-web-sunken');
    element.classList.toggle('forms-web-centred', centred !== 0);
    element.dataset.name = UTF8ToString(name);
    var style = element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    style.fontSize = fontPx + 'px';
    style.fontWeight = bold ? 'bold' : 'normal';
    var backColour = UTF8ToString(back);
    var foreColour = UTF8ToString(fore);
    if (backColour) {
      style.backgroundColor = backColour;
      // A painted button's raised edge is shaded from its own colour, as on the desktop.
      if (kind === kinds.button) {
        element.classList.add('forms-web-painted');
        style.borderColor = backColour;
      }
    }
    if (foreColour) {
      if (kind === kinds.shape) style.borderColor = foreColour; else style.color = foreColour;
    }
    if (kind === kinds.textBox || kind === kinds.button) element.tabIndex = tabOrder > 0 ? tabOrder : -1;
    // A hidden control is never shown, nor read by a screen reader; a shape is only drawn.
    if (!visible) element.hidden = true;
    if (kind === kinds.shape) element.setAttribute('aria-hidden', 'true');
    FormsWeb.window.appendChild(element);
    FormsWeb.controls[index] = element;
    FormsWeb.rows[index] = {left: left, top: top, width: width, height: height};
  },

  forms_web_set_name__deps: ['$FormsWeb'],
  forms_web_set_name: function(index, name) {
    FormsWeb.controls[index].setAttribute('aria-label', UTF8ToString(name));
  },

  forms_web_set_description__deps: ['$FormsWeb'],
  forms_web_set_description: function(index, description) {
    var element = FormsWeb.controls[index];
    var text = UTF8ToString(description);
    if (text) element.setAttribute('aria-description', text); else element.removeAttribute('aria-description');
  },

  forms_web_announce__deps: ['$FormsWeb'],
  forms_web_announce: function(topic, text) {
    var said = UTF8ToString(text);
    var same = FormsWeb.pending.find(function(p) { return p.topic === topic; });
    if (same) same.text = said; else FormsWeb.pending.push({topic: topic, text: said});
    if (FormsWeb.settle === null) FormsWeb.settle = setTimeout(FormsWeb.sayPending, 100);
  },

  forms_web_cancel_announcement__deps: ['$FormsWeb'],
  forms_web_cancel_announcement: function(topic) {
    FormsWeb.pending = FormsWeb.pending.filter(function(p) { return p.topic !== topic; });
  },

  forms_web_announcement_pending__deps: ['$FormsWeb'],
  forms_web_announcement_pending: function(topic) {
    return FormsWeb.pending.some(function(p) { return p.topic === topic; }) ? 1 : 0;
  },

  forms_web_show__deps: ['$FormsWeb'],
  forms_web_show: function() {
    FormsWeb.window.hidden = false;
    FormsWeb.fitWindow();
    var first = null;
    FormsWeb.controls.forEach(function(element) {
      if (element.tabIndex > 0 && !element.hidden && (first === null || element.tabIndex < first.tabIndex)) {
        first = element;
      }
    });
    if (first) first.focus();
  },

  forms_web_set_text__deps: ['$FormsWeb'],
  forms_web_set_text: function(index, text) {
    var element = FormsWeb.controls[index];
    var value = UTF8ToString(text);
    if (element.tagName === 'INPUT') {
      element.value = value;
    } else if (element.tagName === 'BUTTON') {
      // A new caption brings its own access key, as on the desktop.
      Object.keys(FormsWeb.accessKeys).forEach(function(letter) {
        if (FormsWeb.accessKeys[letter] === index) delete FormsWeb.accessKeys[letter];
      });
      var letter = FormsWeb.fillCaption(element, value);
      if (letter !== null) FormsWeb.accessKeys[letter] = index;
      if (letter !== null) element.setAttribute('aria-keyshortcuts', 'Alt+' + letter);
      else element.removeAttribute('aria-keyshortcuts');
    } else if (element.firstChild) {
      FormsWeb.setLabelText(element, value);
    }
  },

  forms_web_set_back__deps: ['$FormsWeb'],
  forms_web_set_back: function(index, back) {
    var element = FormsWeb.controls[index];
    var colour = UTF8ToString(back);
    element.style.backgroundColor = colour;
    if (element.classList.contains('forms-web-painted')) element.style.borderColor = colour;
  },

  forms_web_set_problem__deps: ['$FormsWeb'],
  forms_web_set_problem: function(index, reason) {
    var element = FormsWeb.controls[index];
    var text = UTF8ToString(reason);
    element.classList.toggle('forms-web-problem', text !== '');
    element.title = text;
    if (text) element.setAttribute('aria-invalid', 'true'); else element.removeAttribute('aria-invalid');
  },

  forms_web_close_window__deps: ['$FormsWeb'],
  forms_web_close_window: function(text, reopen) {
    document.removeEventListener('keydown', FormsWeb.onKeyDown, true);
    FormsWeb.listening = false;
    if (FormsWeb.window) FormsWeb.window.remove();
    FormsWeb.window = null;
    FormsWeb.controls = [];
    if (FormsWeb.announcer) FormsWeb.announcer.remove();
    FormsWeb.announcer = null;
    FormsWeb.pending = [];
    var notice = document.createElement('div');
    notice.className = 'forms-web-closed';
    notice.setAttribute('role', 'status');
    var line = document.createElement('p');
    line.textContent = UTF8ToString(text);
    var again = document.createElement('button');
    again.type = 'button';
    again.textContent = UTF8ToString(reopen);
    again.addEventListener('click', function() { location.reload(); });
    notice.appendChild(line);
    notice.appendChild(again);
    FormsWeb.host.appendChild(notice);
    again.focus();
  },

  forms_web_sleep__deps: ['$Asyncify'],
  forms_web_sleep: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, milliseconds); });
  },

  forms_web_wait__deps: ['$FormsWeb', '$Asyncify'],
  forms_web_wait: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (milliseconds <= 0) {
        // A message is the browser's next task, with none of setTimeout's clamping.
        if (!FormsWeb.channel) {
          FormsWeb.channel = new MessageChannel();
          FormsWeb.channel.port1.onmessage = function() {
            var resume = FormsWeb.resumeOnMessage;
            FormsWeb.resumeOnMessage = null;
            resume();
          };
        }
        FormsWeb.resumeOnMessage = wakeUp;
        FormsWeb.channel.port2.postMessage(null);
        return;
      }
      var timeout = null;
      var once = function() {
        if (timeout !== null) clearTimeout(timeout);
        FormsWeb.wake = null;
        wakeUp();
      };
      // setTimeout cuts its delay to whole milliseconds, which would wake the loop just before the
      // tick is due, for a second wake at once.
      if (isFinite(milliseconds)) timeout = setTimeout(once, Math.ceil(milliseconds));
      FormsWeb.wake = once;
    });
  },
});
