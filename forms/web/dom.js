// The page's side of the web runtime (forms/web/runtime.cpp): it builds and updates the DOM as
// the C++ side asks, and its listeners only post what the player did, to the C++ queue.

mergeInto(LibraryManager.library, {
  $FormsWeb__deps: ['malloc', 'free',
                    'forms_web_post_click', 'forms_web_post_edit'],
  $FormsWeb: {
    announcer: null,
    listening: false,
    host: null,
    window: null,
    // The window the page drew before the module came, while the module takes it over, and the
    // table's texts of its labels, put in at the show where the loading has not written them:
    // written at once, a text that the loading then writes (the introduction) would be put in
    // twice, as new nodes.
    drawn: null,
    typedBeforeStart: [],
    captions: null,
    windowSize: null,
    controls: [],
    rows: [],
    // Each control's place and font in the window's own arrangement, and the portrait arrangement
    // if the program gives one.
    ownRows: [],
    portrait: null,
    fitting: false,
    zoomIsStandard: null,
    accessKeys: {},
    // The keys that buttons keep whatever their captions mark, letter to index.
    fixedKeys: {},
    // The values of forms::ControlKind, forms::Border and forms::TextEntry, which the C++ side
    // gives before it builds a window, and the class of each kind's element.
    kind: null,
    kindClass: null,
    border: null,
    entry: null,
    wake: null,
    pause: null,
    // One channel for every wait of 0: a new one each time would cost the page a pipe a task.
    channel: null,
    resumeOnMessage: null,

    // The look of every control, as the desktop's style draws it.
    styleSheet: [
      '.forms-web-window { position: relative; overflow: hidden; flex: none; font-family: "Liberation Sans", "VL PGothic",',
      '                "DejaVu Sans", sans-serif;',
      '                background: #efefef; color: #000; }',
      '.forms-web-window > * { position: absolute; box-sizing: border-box; margin: 0; padding: 0;',
      '                    font-family: inherit; line-height: normal; }',
      '.forms-web-window > [hidden] { display: none; }',
      '.forms-web-label { display: flex; align-items: center; justify-content: flex-start; text-align: start;',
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
      // Under forced colours (a high-contrast theme) the browser paints every fill the canvas's
      // colour: a shape filled apart from the window would vanish into it, so it is drawn in the
      // theme's highlight with a thicker edge; and the browser drops the gradients that draw a
      // text box's edge, so the box draws them itself in the theme's field colours.
      '@media (forced-colors: active) {',
      '  .forms-web-shape { forced-color-adjust: none; background-color: Canvas !important;',
      '                     border: 1px solid CanvasText !important; }',
      '  .forms-web-shape.forms-web-filled { background-color: Highlight !important;',
      '                                      border: 4px double HighlightText !important; }',
      '  .forms-web-textbox, .forms-web-textbox:focus { forced-color-adjust: none; --forms-web-edge: FieldText; color: FieldText; }',
      '  .forms-web-textbox { background: linear-gradient(Field, Field) center / calc(100% - 2px - 2 * var(--forms-web-reach-x, 0px))',
      '                                     calc(100% - 2px - 2 * var(--forms-web-reach-y, 0px)) no-repeat,',
      '                                   linear-gradient(var(--forms-web-edge), var(--forms-web-edge)) center /',
      '                                     calc(100% - 2 * var(--forms-web-reach-x, 0px)) calc(100% - 2 * var(--forms-web-reach-y, 0px)) no-repeat; }',
      '  .forms-web-textbox:focus { --forms-web-edge: Highlight; }',
      '  .forms-web-button.forms-web-painted { border-color: ButtonText !important; }',
      '}',
    ].join('\n'),


    // The loop waits in forms_web_wait; what a listener posts ends the wait at once. A pause
    // whose time has passed ends too: under a stream of input the browser runs its timers late.
    wakeLoop: function() {
      var wake = FormsWeb.wake;
      FormsWeb.wake = null;
      if (wake) wake();
      var pause = FormsWeb.pause;
      if (pause && performance.now() >= pause.until) pause.end();
    },

    postClick: function(index) {
      _forms_web_post_click(index);
      FormsWeb.wakeLoop();
    },

    // The texts that pass between the page and the module go with their length in bytes, so that
    // a NUL in one, or any other character, arrives as it stands. A lone surrogate, which UTF-8
    // cannot hold, goes as U+FFFD, as the desktop's text box sends it.
    // Made at their first use: this table is written out as text when the module is built.
    encoder: null,
    decoder: null,

    text: function(pointer, length) {
      if (!FormsWeb.decoder) FormsWeb.decoder = new TextDecoder();
      return FormsWeb.decoder.decode(HEAPU8.subarray(pointer, pointer + length));
    },

    postEdit: function(index, text) {
      if (!FormsWeb.encoder) FormsWeb.encoder = new TextEncoder();
      var bytes = FormsWeb.encoder.encode(text);
      var buffer = _malloc(Math.max(bytes.length, 1));
      HEAPU8.set(bytes, buffer);
      _forms_web_post_edit(index, buffer, bytes.length);
      _free(buffer);
      FormsWeb.wakeLoop();
    },

    // The letter a key press names: the layout's own (К on a Russian keyboard), or where Alt
    // turns the key into another character (a Mac's Option), the Latin letter of the key's place.
    lettersOf: function(event) {
      var letters = [];
      if (/^\p{L}$/u.test(event.key)) letters.push(event.key.toUpperCase());
      if (/^Key[A-Z]$/.test(event.code)) letters.push(event.code.charAt(3));
      return letters;
    },

    onKeyDown: function(event) {
      if (!event.altKey || event.ctrlKey || event.metaKey) return;
      var index;
      FormsWeb.lettersOf(event).some(function(letter) {
        index = FormsWeb.accessKeys[letter];
        if (index === undefined) index = FormsWeb.fixedKeys[letter];
        return index !== undefined;
      });
      if (index === undefined) return;
      // The browser's own Alt shortcuts (a menu, a history step) must not take the press.
      event.preventDefault();
      event.stopPropagation();
      FormsWeb.controls[index].focus();
      FormsWeb.postClick(index);
    },

    // A button's keys as a screen reader offers them: its caption's letter, then the key it keeps
    // in every language where that differs ("Alt+K Alt+B").
    setKeyShortcuts: function(element, index, letter) {
      var keys = letter !== null ? ['Alt+' + letter] : [];
      Object.keys(FormsWeb.fixedKeys).forEach(function(fixed) {
        if (FormsWeb.fixedKeys[fixed] === index && fixed !== letter) keys.push('Alt+' + fixed);
      });
      if (keys.length) element.setAttribute('aria-keyshortcuts', keys.join(' '));
      else element.removeAttribute('aria-keyshortcuts');
    },

    // "&Buy" shows "Buy" with the B underlined; "&&" shows one '&'.
    fillCaption: function(button, marked) {
      // Made aside and put in only where it differs, so that a caption the button shows already
      // (a drawn window's) keeps its nodes.
      var element = document.createElement('span');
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
      if (button.innerHTML !== element.innerHTML) button.replaceChildren.apply(button, [].slice.call(element.childNodes));
      return letter;
    },

    // The window keeps its layout and scales as a whole to the largest size that the viewport
    // holds with a margin, never above its own: the browser lays it out at that size, so the text
    // stays sharp. A pinch zooms the visual viewport only, and leaves the fit as it is.
    fitWindow: function() {
      var element = FormsWeb.window;
      if (!element) return;
      var margin = 8;
      var viewport = document.documentElement;
      // Measured with the window taking no room (its controls clipped to it): an unfitted window
      // that overflows would bring the classic scroll bars of a desktop browser, which narrow the
      // viewport measured and then go, leaving the window fitted to a viewport that is not there.
      // Hiding it instead would take the focus from the control that has it.
      var width = element.style.width;
      var height = element.style.height;
      element.style.width = element.style.height = '0px';
      var room = {width: viewport.clientWidth - 2 * margin, height: viewport.clientHeight - 2 * margin};
      element.style.width = width;
      element.style.height = height;
      var arranged = FormsWeb.applyArrangement(room);
      var scale = Math.min(arranged.largest, room.width / arranged.width,
                           (room.height - arranged.reserved) / arranged.height);
      // A viewport with no room at all (a hidden frame) still leaves a window one can zoom into.
      scale = Math.max(scale, 0.1);
      if (FormsWeb.zoomScalesBoxes()) {
        element.style.zoom = String(scale);
      } else {
        // Scaled as drawn, and its box in the page shrunk to the scaled size by its margins.
        element.style.transformOrigin = '0 0';
        element.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
        element.style.marginRight = (scale - 1) * arranged.width + 'px';
        element.style.marginBottom = (scale - 1) * arranged.height + 'px';
      }
      // Each button's border, read before any reach is written: a read after a write has the
      // browser work the window's style out again, once for every button.
      var edges = FormsWeb.controls.map(function(control) {
        if (control.tagName !== 'BUTTON') return null;
        var edge = getComputedStyle(control);
        return {x: parseFloat(edge.borderLeftWidth), y: parseFloat(edge.borderTopWidth)};
      });
      FormsWeb.controls.forEach(function(control, index) {
        FormsWeb.reachOut(control, FormsWeb.rows[index], scale, edges[index]);
      });
    },

    // On a screen taller than wide, where the window's own arrangement would be drawn below three
    // quarters of its size, the portrait one; the window's own elsewhere. A switch moves every
    // control to its place and font in the new arrangement, in the middle of a game as well, and
    // leaves the DOM, and so the tab order and every name, as it was. The host's data-arrangement
    // tells the page's style which it is. Returns the arrangement's size, the most it may be
    // scaled, and the height it leaves to what follows the host on the page.
    applyArrangement: function(room) {
      var own = FormsWeb.windowSize;
      var portrait = FormsWeb.portrait;
      var upright = portrait !== null && room.height > room.width &&
                    Math.min(room.width / own.width, room.height / own.height) < 0.75;
      var name = upright ? 'portrait' : 'window';
      if (FormsWeb.host.dataset.arrangement !== name) {
        FormsWeb.host.dataset.arrangement = name;
        var size = upright ? portrait : own;
        FormsWeb.window.style.width = size.width + 'px';
        FormsWeb.window.style.height = size.height + 'px';
        FormsWeb.ownRows.forEach(function(ownRow, index) {
          var row = (upright && portrait.rows[index]) || ownRow;
          var style = FormsWeb.controls[index].style;
          style.left = row.left + 'px';
          style.top = row.top + 'px';
          style.width = row.width + 'px';
          style.height = row.height + 'px';
          style.fontSize = row.fontPx + 'px';
          FormsWeb.rows[index] = row;
        });
      }
      if (!upright) return {width: own.width, height: own.height, largest: 1, reserved: 0};
      // Made for a phone, the portrait arrangement grows with the screen, up to half again its
      // size, below whatever the page shows after it.
      var reserved = 0;
      for (var next = FormsWeb.host.nextElementSibling; next; next = next.nextElementSibling) {
        var style = getComputedStyle(next);
        if (style.display === 'none' || style.position === 'absolute' || style.position === 'fixed') continue;
        reserved += next.getBoundingClientRect().height + parseFloat(style.marginTop) + parseFloat(style.marginBottom);
      }
      return {width: portrait.width, height: portrait.height, largest: 1.5, reserved: reserved};
    },

    // Whether the engine's zoom is the standard one, which scales the boxes that the page reads
    // with the drawing: then the browser lays the window out at its scale and its text stays
    // sharp. WebKit's zoom gives the boxes of what it zooms in their own units and spaces the
    // letters of its text unevenly; there the window is scaled by a transform instead.
    zoomScalesBoxes: function() {
      if (FormsWeb.zoomIsStandard === null) {
        var zoomed = document.createElement('div');
        zoomed.style.cssText = 'position: absolute; visibility: hidden; zoom: 2;';
        var probe = document.createElement('div');
        probe.style.width = '10px';
        zoomed.appendChild(probe);
        document.body.appendChild(zoomed);
        FormsWeb.zoomIsStandard = probe.getBoundingClientRect().width === 20;
        zoomed.remove();
      }
      return FormsWeb.zoomIsStandard;
    },

    // What a tap reaches of a button or a text box is never under 24 CSS pixels either way: where
    // the scaled window draws it smaller, it reaches past its drawn edge, a button through a
    // pseudo-element, a text box through a box larger than the one its background draws.
    reachOut: function(element, row, scale, edge) {
      if (element.tagName !== 'BUTTON' && element.tagName !== 'INPUT') return;
      var least = 24 / scale;
      var x = Math.max(0, (least - row.width) / 2);
      var y = Math.max(0, (least - row.height) / 2);
      var style = element.style;
      if (element.tagName === 'BUTTON') {
        // The pseudo-element is placed from inside the border, as the browser has snapped it.
        style.setProperty('--forms-web-reach-x', x + edge.x + 'px');
        style.setProperty('--forms-web-reach-y', y + edge.y + 'px');
        return;
      }
      style.setProperty('--forms-web-reach-x', x + 'px');
      style.setProperty('--forms-web-reach-y', y + 'px');
      style.left = row.left - x + 'px';
      style.top = row.top - y + 'px';
      style.width = row.width + 2 * x + 'px';
      style.height = row.height + 2 * y + 'px';
    },

    // A shape whose fill is not the window's stands out from it; forced colours keep that.
    markFilled: function(element) {
      if (!element.classList.contains('forms-web-shape')) return;
      var fill = element.style.backgroundColor;
      element.classList.toggle('forms-web-filled', fill !== '' && fill !== FormsWeb.window.style.backgroundColor);
    },

    // A label's text sits in a span that the label centres vertically, as the desktop does.
    setLabelText: function(element, text) {
      if (FormsWeb.captions) FormsWeb.captions.delete(element);
      if (element.firstChild.textContent !== text) element.firstChild.textContent = text;
    },

    // The drawn window's element of a control where it is of the control's tag; else a new one in
    // its place. The drawn one keeps its place in the page, its texts and the focus if it has it.
    controlElement: function(index, tag) {
      var drawn = FormsWeb.drawn && FormsWeb.drawn.children[index];
      if (drawn && drawn.tagName === tag.toUpperCase()) return drawn;
      var element = document.createElement(tag);
      if (drawn) drawn.replaceWith(element);
      return element;
    },
  },

  forms_web_build_window__deps: ['$FormsWeb'],
  forms_web_build_window: function(hostId, hostIdLength, caption, captionLength, width, height, back,
                                   backLength, rightToLeft) {
    // The program names the element the window goes in; with no name, the body.
    var id = FormsWeb.text(hostId, hostIdLength);
    var host = id ? document.getElementById(id) : document.body;
    if (!host) throw new Error('the page has no element #' + id + ' to build the window in');
    if (FormsWeb.window) FormsWeb.window.remove();
    // The page may have drawn the window before the module came (as index.html does, in the words
    // of the player's language): the module takes it over element by element, setting each as it
    // would set a new one, so that nothing on the screen changes and the focus stays.
    FormsWeb.drawn = host.querySelector('.forms-web-window[data-pre-start]');
    FormsWeb.captions = FormsWeb.drawn ? new Map() : null;
    document.querySelectorAll('.forms-web-description').forEach(function(e) { e.remove(); });
    var notice = document.querySelector('.forms-web-closed');
    if (notice) notice.remove();
    FormsWeb.host = host;
    if (!document.getElementById('forms-web-style')) {
      var style = document.createElement('style');
      style.id = 'forms-web-style';
      style.textContent = FormsWeb.styleSheet;
      document.head.appendChild(style);
    }
    document.title = FormsWeb.text(caption, captionLength);
    var element = FormsWeb.drawn || document.createElement('div');
    element.className = 'forms-web-window';
    element.setAttribute('role', 'application');
    element.setAttribute('aria-label', document.title);
    // The controls' places are mirrored in the table already; the direction starts their texts
    // at the right.
    element.dir = rightToLeft ? 'rtl' : 'ltr';
    element.style.width = width + 'px';
    element.style.height = height + 'px';
    FormsWeb.windowSize = {width: width, height: height};
    var colour = FormsWeb.text(back, backLength);
    if (colour) element.style.backgroundColor = colour;
    // Hidden until it is shown; a drawn one stays shown, as hiding it would take the focus away.
    if (!FormsWeb.drawn) {
      element.hidden = true;
      host.appendChild(element);
    }
    FormsWeb.window = element;
    // Outside the window's element, so that its children stay the controls in table order.
    if (FormsWeb.announcer) FormsWeb.announcer.remove();
    host.querySelectorAll('.forms-web-announcer').forEach(function(e) { e.remove(); });
    var announcer = document.createElement('div');
    announcer.className = 'forms-web-announcer';
    announcer.setAttribute('aria-live', 'polite');
    announcer.setAttribute('aria-relevant', 'additions');
    host.appendChild(announcer);
    FormsWeb.announcer = announcer;
    FormsWeb.controls = [];
    FormsWeb.rows = [];
    FormsWeb.ownRows = [];
    FormsWeb.portrait = null;
    delete host.dataset.arrangement;
    FormsWeb.accessKeys = {};
    FormsWeb.fixedKeys = {};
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

  forms_web_set_borders__deps: ['$FormsWeb'],
  forms_web_set_borders: function(flat, sunken) {
    FormsWeb.border = {flat: flat, sunken: sunken};
  },

  forms_web_set_text_entries__deps: ['$FormsWeb'],
  forms_web_set_text_entries: function(decimal, signedDecimal) {
    FormsWeb.entry = {decimal: decimal, signedDecimal: signedDecimal};
  },

  forms_web_add_control__deps: ['$FormsWeb'],
  forms_web_add_control: function(index, name, nameLength, kind, left, top, width, height, text,
                                  textLength, back, backLength, fore, foreLength, fontPx, bold,
                                  centred, border, tabOrder, visible, maxLength, entry, fixedKey) {
    var caption = FormsWeb.text(text, textLength);
    var kinds = FormsWeb.kind;
    var element;
    if (kind === kinds.textBox) {
      element = FormsWeb.controlElement(index, 'input');
      // A box of the drawn window that the player typed in before the module came keeps their
      // text, taken as their edit once the window is shown.
      var typed = FormsWeb.drawn && element.value !== element.defaultValue ? element.value : null;
      element.type = 'text';
      element.value = typed === null ? caption : typed;
      if (typed !== null) FormsWeb.typedBeforeStart.push(element);
      element.spellcheck = false;
      element.autocomplete = 'off';
      if (maxLength > 0) element.maxLength = maxLength;
      // A touch screen's keyboard for a number: digits and the decimal separator. A number that
      // may take a sign gets the text keyboard, the only one with a minus on every phone (the
      // iPhone's decimal pad has none), on which the digits are a tap away.
      if (entry === FormsWeb.entry.decimal) element.inputMode = 'decimal';
      if (entry === FormsWeb.entry.signedDecimal) element.inputMode = 'text';
      element.addEventListener('input', function() { FormsWeb.postEdit(index, element.value); });
    } else if (kind === kinds.button) {
      element = FormsWeb.controlElement(index, 'button');
      element.type = 'button';
      if (fixedKey) FormsWeb.fixedKeys[String.fromCharCode(fixedKey)] = index;
      var letter = FormsWeb.fillCaption(element, caption);
      if (letter !== null) FormsWeb.accessKeys[letter] = index;
      FormsWeb.setKeyShortcuts(element, index, letter);
      element.addEventListener('click', function() { FormsWeb.postClick(index); });
    } else {
      element = FormsWeb.controlElement(index, 'div');
      if (kind === kinds.label) {
        if (!element.firstChild) element.appendChild(document.createElement('span'));
        if (FormsWeb.captions) FormsWeb.captions.set(element, caption); else FormsWeb.setLabelText(element, caption);
      }
    }
    element.className = FormsWeb.kindClass[kind];
    if (border === FormsWeb.border.flat) element.classList.add('forms-web-flat');
    if (border === FormsWeb.border.sunken) element.classList.add('forms-web-sunken');
    element.classList.toggle('forms-web-centred', centred !== 0);
    element.dataset.name = FormsWeb.text(name, nameLength);
    element.id = 'forms-web-control-' + index;
    var style = element.style;
    style.left = left + 'px';
    style.top = top + 'px';
    style.width = width + 'px';
    style.height = height + 'px';
    style.fontSize = fontPx + 'px';
    style.fontWeight = bold ? 'bold' : 'normal';
    var backColour = FormsWeb.text(back, backLength);
    var foreColour = FormsWeb.text(fore, foreLength);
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
    if (element.parentNode !== FormsWeb.window) FormsWeb.window.appendChild(element);
    FormsWeb.markFilled(element);
    FormsWeb.controls[index] = element;
    FormsWeb.rows[index] = {left: left, top: top, width: width, height: height, fontPx: fontPx};
    FormsWeb.ownRows[index] = FormsWeb.rows[index];
  },

  forms_web_add_portrait__deps: ['$FormsWeb'],
  forms_web_add_portrait: function(width, height) {
    FormsWeb.portrait = {width: width, height: height, rows: []};
  },

  forms_web_place_in_portrait__deps: ['$FormsWeb'],
  forms_web_place_in_portrait: function(index, left, top, width, height, fontPx) {
    FormsWeb.portrait.rows[index] = {left: left, top: top, width: width, height: height, fontPx: fontPx};
  },

  forms_web_set_name__deps: ['$FormsWeb'],
  forms_web_set_name: function(index, name, nameLength) {
    FormsWeb.controls[index].setAttribute('aria-label', FormsWeb.text(name, nameLength));
  },

  // A display named by its caption is a group, the one role of a plain element that takes a name.
  forms_web_set_labelled_by__deps: ['$FormsWeb'],
  forms_web_set_labelled_by: function(index, label, withOwnText) {
    var element = FormsWeb.controls[index];
    var ids = [FormsWeb.controls[label].id];
    if (withOwnText) ids.push(element.id);
    element.setAttribute('aria-labelledby', ids.join(' '));
    if (element.tagName === 'DIV' && !element.hasAttribute('aria-hidden')) element.setAttribute('role', 'group');
  },

  forms_web_set_description__deps: ['$FormsWeb'],
  forms_web_set_description: function(index, description, descriptionLength) {
    var element = FormsWeb.controls[index];
    // What a screen reader never reaches is described to no one.
    if (element.hasAttribute('aria-hidden')) return;
    var text = FormsWeb.text(description, descriptionLength);
    // The description is the text of a hidden element of its own, outside the window's element
    // so that its children stay the controls in table order.
    var id = element.id + '-description';
    var described = document.getElementById(id);
    if (!described) {
      described = document.createElement('span');
      described.id = id;
      described.className = 'forms-web-description';
      described.hidden = true;
      FormsWeb.host.appendChild(described);
    }
    described.textContent = text;
    if (text) element.setAttribute('aria-describedby', id); else element.removeAttribute('aria-describedby');
  },

  // Each saying is a new paragraph of the live region, so that the same text said again is heard
  // again.
  forms_web_say__deps: ['$FormsWeb'],
  forms_web_say: function(text, textLength) {
    if (!FormsWeb.announcer) return;
    var line = document.createElement('p');
    line.textContent = FormsWeb.text(text, textLength);
    FormsWeb.announcer.replaceChildren(line);
  },

  forms_web_show__deps: ['$FormsWeb'],
  forms_web_show: function() {
    if (FormsWeb.drawn) {
      while (FormsWeb.window.children.length > FormsWeb.controls.length) FormsWeb.window.lastElementChild.remove();
      FormsWeb.captions.forEach(function(caption, element) { FormsWeb.setLabelText(element, caption); });
      FormsWeb.captions = null;
      FormsWeb.window.removeAttribute('data-pre-start');
      FormsWeb.drawn = null;
      FormsWeb.typedBeforeStart.forEach(function(element) { element.dispatchEvent(new Event('input')); });
      FormsWeb.typedBeforeStart = [];
    }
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
  forms_web_set_text: function(index, text, textLength) {
    var element = FormsWeb.controls[index];
    var value = FormsWeb.text(text, textLength);
    if (element.tagName === 'INPUT') {
      element.value = value;
    } else if (element.tagName === 'BUTTON') {
      // A new caption brings its own access key, as on the desktop.
      Object.keys(FormsWeb.accessKeys).forEach(function(letter) {
        if (FormsWeb.accessKeys[letter] === index) delete FormsWeb.accessKeys[letter];
      });
      var letter = FormsWeb.fillCaption(element, value);
      if (letter !== null) FormsWeb.accessKeys[letter] = index;
      FormsWeb.setKeyShortcuts(element, index, letter);
    } else if (element.firstChild) {
      FormsWeb.setLabelText(element, value);
    }
  },

  forms_web_set_back__deps: ['$FormsWeb'],
  forms_web_set_back: function(index, back, backLength) {
    var element = FormsWeb.controls[index];
    var colour = FormsWeb.text(back, backLength);
    element.style.backgroundColor = colour;
    if (element.classList.contains('forms-web-painted')) element.style.borderColor = colour;
    FormsWeb.markFilled(element);
  },

  forms_web_set_problem__deps: ['$FormsWeb'],
  forms_web_set_problem: function(index, reason, reasonLength) {
    var element = FormsWeb.controls[index];
    var text = FormsWeb.text(reason, reasonLength);
    element.classList.toggle('forms-web-problem', text !== '');
    element.title = text;
    if (text) element.setAttribute('aria-invalid', 'true'); else element.removeAttribute('aria-invalid');
  },

  forms_web_close_window__deps: ['$FormsWeb'],
  forms_web_close_window: function(text, textLength, reopen, reopenLength) {
    document.removeEventListener('keydown', FormsWeb.onKeyDown, true);
    FormsWeb.listening = false;
    if (FormsWeb.window) FormsWeb.window.remove();
    document.querySelectorAll('.forms-web-description').forEach(function(e) { e.remove(); });
    FormsWeb.window = null;
    FormsWeb.controls = [];
    if (FormsWeb.announcer) FormsWeb.announcer.remove();
    FormsWeb.announcer = null;
    var notice = document.createElement('div');
    notice.className = 'forms-web-closed';
    notice.setAttribute('role', 'status');
    var line = document.createElement('p');
    line.textContent = FormsWeb.text(text, textLength);
    var again = document.createElement('button');
    again.type = 'button';
    again.textContent = FormsWeb.text(reopen, reopenLength);
    again.addEventListener('click', function() { location.reload(); });
    notice.appendChild(line);
    notice.appendChild(again);
    FormsWeb.host.appendChild(notice);
    again.focus();
  },

  forms_web_sleep__deps: ['$Asyncify'],
  forms_web_sleep: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      var timeout = null;
      var end = function() {
        clearTimeout(timeout);
        FormsWeb.pause = null;
        wakeUp();
      };
      FormsWeb.pause = {until: performance.now() + milliseconds, end: end};
      timeout = setTimeout(end, milliseconds);
    });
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
