// The little of a document that the page's runtime (forms/web/dom.js) uses to build and show a
// window, for web/pre_start.cpp, which runs that runtime under node when the page is built: its
// elements keep their attributes and style as text, so that the window they make can be written
// out as HTML. A viewport with room for the window, and an engine whose zoom scales boxes.

(function() {
  var kebab = function(name) { return name.replace(/[A-Z]/g, function(c) { return '-' + c.toLowerCase(); }); };

  // Properties that stand for attributes: each reads and writes its attribute's text.
  var reflected = {id: 'id', className: 'class', dir: 'dir', title: 'title', type: 'type',
                   autocomplete: 'autocomplete', inputMode: 'inputmode', value: 'value'};

  function Style() {
    this.properties = {};
  }
  Style.prototype.setProperty = function(name, value) {
    if (value === '' || value === null) delete this.properties[name]; else this.properties[name] = String(value);
  };
  Style.prototype.text = function() {
    var properties = this.properties;
    return Object.keys(properties).map(function(name) { return name + ': ' + properties[name]; }).join('; ');
  };
  var styleOf = function(style) {
    return new Proxy(style, {
      get: function(target, name) {
        if (name in target) return typeof target[name] === 'function' ? target[name].bind(target) : target[name];
        return target.properties[kebab(String(name))] || '';
      },
      set: function(target, name, value) {
        if (name === 'cssText') {
          target.properties = {};
          String(value).split(';').forEach(function(declaration) {
            var colon = declaration.indexOf(':');
            if (colon > 0) target.setProperty(declaration.slice(0, colon).trim(), declaration.slice(colon + 1).trim());
          });
        } else {
          target.setProperty(kebab(String(name)), value);
        }
        return true;
      },
    });
  };

  function Node(tag, text) {
    this.tagName = tag;
    this.text = text;
    this.parentNode = null;
    this.childNodes = [];
    this.attributes = {};
    this.style = styleOf(new Style());
    var element = this;
    this.dataset = new Proxy({}, {
      get: function(target, name) { return element.attributes['data-' + kebab(String(name))]; },
      set: function(target, name, value) { element.attributes['data-' + kebab(String(name))] = String(value); return true; },
      deleteProperty: function(target, name) { delete element.attributes['data-' + kebab(String(name))]; return true; },
    });
    this.classList = {
      contains: function(name) { return element.classes().indexOf(name) >= 0; },
      add: function(name) { element.classList.toggle(name, true); },
      toggle: function(name, on) {
        var classes = element.classes().filter(function(c) { return c !== name; });
        if (on === undefined ? !element.classList.contains(name) : on) classes.push(name);
        element.className = classes.join(' ');
      },
    };
  }
  Object.keys(reflected).forEach(function(property) {
    Object.defineProperty(Node.prototype, property, {
      get: function() { return this.attributes[reflected[property]] || ''; },
      set: function(value) { this.attributes[reflected[property]] = String(value); },
    });
  });
  [['hidden', 'hidden'], ['spellcheck', null]].forEach(function(pair) {
    Object.defineProperty(Node.prototype, pair[0], {
      get: function() { return pair[1] ? pair[1] in this.attributes : this.attributes[pair[0]] !== 'false'; },
      set: function(value) {
        if (!pair[1]) this.attributes[pair[0]] = String(Boolean(value));
        else if (value) this.attributes[pair[1]] = '';
        else delete this.attributes[pair[1]];
      },
    });
  });
  Object.defineProperty(Node.prototype, 'tabIndex', {
    get: function() { return 'tabindex' in this.attributes ? Number(this.attributes.tabindex) : -1; },
    set: function(value) { this.attributes.tabindex = String(value); },
  });
  Object.defineProperty(Node.prototype, 'maxLength', {
    set: function(value) { this.attributes.maxlength = String(value); },
  });
  Object.defineProperty(Node.prototype, 'firstChild', {get: function() { return this.childNodes[0] || null; }});
  Object.defineProperty(Node.prototype, 'children', {
    get: function() { return this.childNodes.filter(function(n) { return n.tagName; }); },
  });
  Object.defineProperty(Node.prototype, 'lastElementChild', {
    get: function() { var c = this.children; return c[c.length - 1] || null; },
  });
  Object.defineProperty(Node.prototype, 'nextElementSibling', {get: function() { return null; }});
  Object.defineProperty(Node.prototype, 'innerHTML', {
    get: function() { return this.childNodes.map(function(n) { return n.html(); }).join(''); },
  });
  Object.defineProperty(Node.prototype, 'textContent', {
    get: function() {
      return this.tagName ? this.childNodes.map(function(n) { return n.textContent; }).join('') : this.text;
    },
    set: function(value) {
      if (!this.tagName) {
        this.text = String(value);
        return;
      }
      this.replaceChildren();
      if (value !== '') this.appendChild(new Node(null, String(value)));
    },
  });
  Node.prototype.classes = function() { return this.className.split(' ').filter(Boolean); };
  Node.prototype.setAttribute = function(name, value) { this.attributes[name] = String(value); };
  Node.prototype.getAttribute = function(name) { return name in this.attributes ? this.attributes[name] : null; };
  Node.prototype.hasAttribute = function(name) { return name in this.attributes; };
  Node.prototype.removeAttribute = function(name) { delete this.attributes[name]; };
  Node.prototype.appendChild = function(child) {
    if (child.parentNode) child.remove();
    child.parentNode = this;
    this.childNodes.push(child);
    return child;
  };
  Node.prototype.remove = function() {
    if (!this.parentNode) return;
    var siblings = this.parentNode.childNodes;
    siblings.splice(siblings.indexOf(this), 1);
    this.parentNode = null;
  };
  Node.prototype.replaceChildren = function() {
    this.childNodes.slice().forEach(function(child) { child.remove(); });
    for (var i = 0; i < arguments.length; ++i) this.appendChild(arguments[i]);
  };
  Node.prototype.replaceWith = function(other) {
    var siblings = this.parentNode.childNodes;
    other.parentNode = this.parentNode;
    siblings.splice(siblings.indexOf(this), 1, other);
    this.parentNode = null;
  };
  Node.prototype.descendants = function() {
    return this.children.reduce(function(all, child) { return all.concat([child], child.descendants()); }, []);
  };
  Node.prototype.querySelector = function() { return null; };
  Node.prototype.querySelectorAll = function() { return []; };
  Node.prototype.addEventListener = function() {};
  Node.prototype.focus = function() {};
  // Only the probe of an engine's zoom measures anything here: ten pixels zoomed twice.
  Node.prototype.getBoundingClientRect = function() {
    return {left: 0, top: 0, width: 20, height: 0};
  };

  var escaped = function(text, quote) {
    text = text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
    return quote ? text.replace(/"/g, '&quot;') : text;
  };
  // The HTML of a node and what it holds.
  Node.prototype.html = function() {
    if (!this.tagName) return escaped(this.text, false);
    var attributes = Object.assign({}, this.attributes);
    var style = this.style.text();
    if (style) attributes.style = style;
    var open = '<' + this.tagName + Object.keys(attributes).map(function(name) {
      return attributes[name] === '' ? ' ' + name : ' ' + name + '="' + escaped(attributes[name], true) + '"';
    }).join('') + '>';
    if (this.tagName === 'input') return open;
    return open + this.childNodes.map(function(n) { return n.html(); }).join('') + '</' + this.tagName + '>';
  };

  var root = new Node('html');
  var head = root.appendChild(new Node('head'));
  var body = root.appendChild(new Node('body'));
  var host = body.appendChild(new Node('div'));
  host.id = 'korvo';
  root.clientWidth = 100000;
  root.clientHeight = 100000;
  globalThis.document = {
    documentElement: root,
    head: head,
    body: body,
    title: '',
    createElement: function(tag) { return new Node(tag.toLowerCase()); },
    createTextNode: function(text) { return new Node(null, String(text)); },
    getElementById: function(id) {
      return root.descendants().find(function(e) { return e.id === id; }) || null;
    },
    querySelector: function() { return null; },
    querySelectorAll: function(selector) {
      var classed = /^\.([\w-]+)$/.exec(selector);
      return classed ? root.descendants().filter(function(e) { return e.classList.contains(classed[1]); }) : [];
    },
    addEventListener: function() {},
    removeEventListener: function() {},
  };
  globalThis.window = {addEventListener: function() {}};
  globalThis.getComputedStyle = function() {
    return {borderLeftWidth: '0px', borderTopWidth: '0px', display: 'block', position: 'static'};
  };
})();
