// The player and the eyes of the contract tests: events dispatched on the page's elements, which
// its own listeners post, and what the page shows.

mergeInto(LibraryManager.library, {
  $contractControl: function(index) {
    return document.querySelectorAll('.forms-web-window > *')[index];
  },

  $contractText: function(text) {
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
  },

  contract_click__deps: ['$contractControl'],
  // After the end the window is gone, and a click meets nothing.
  contract_click: function(index) {
    var control = contractControl(index);
    if (control) control.click();
  },

  contract_click_in_task__deps: ['$contractControl'],
  // A click that comes as a task of its own, as a real player's input does: the browser runs it
  // once the thread is given back, in order with the page's own messages.
  contract_click_in_task: function(index) {
    var channel = new MessageChannel();
    channel.port1.onmessage = function() {
      channel.port1.close();
      var control = contractControl(index);
      if (control) control.click();
    };
    channel.port2.postMessage(null);
  },

  contract_type__deps: ['$contractControl'],
  contract_type: function(index, value, length) {
    var box = contractControl(index);
    box.value = new TextDecoder().decode(HEAPU8.subarray(value, value + length));
    box.dispatchEvent(new InputEvent('input', {bubbles: true}));
  },

  // Alt with a letter, as the keyboard sends it; 1 if the page left the browser its own action.
  contract_access_key: function(letter, repeated) {
    var key = String.fromCharCode(letter);
    var press = new KeyboardEvent('keydown', {key: key.toLowerCase(), code: 'Key' + key,
                                              altKey: true, repeat: repeated !== 0,
                                              bubbles: true, cancelable: true});
    return document.activeElement.dispatchEvent(press) ? 1 : 0;
  },

  contract_visible__deps: ['$contractControl'],
  contract_visible: function(index) {
    return contractControl(index).getClientRects().length > 0 ? 1 : 0;
  },

  // Reads the control's text as the page shows it, delay ms from now, when the browser next runs.
  contract_watch_text__deps: ['$contractControl'],
  contract_watch_text: function(index, delay) {
    window.contractWatched = null;
    setTimeout(function() { window.contractWatched = contractControl(index).textContent; }, delay);
  },

  // What contract_watch_text read; "(not yet)" while the browser has not run it.
  contract_watched__deps: ['$contractText', 'malloc'],
  contract_watched: function() {
    return contractText(window.contractWatched === null ? '(not yet)' : window.contractWatched);
  },

  contract_window_shown: function() {
    var window = document.querySelector('.forms-web-window');
    return window && window.getClientRects().length > 0 ? 1 : 0;
  },

  // "left top width height" in CSS pixels from the window's top left.
  contract_rect__deps: ['$contractControl', '$contractText', 'malloc'],
  contract_rect: function(index) {
    var element = contractControl(index);
    var window = element.parentElement.getBoundingClientRect();
    var r = element.getBoundingClientRect();
    return contractText([r.left - window.left, r.top - window.top, r.width, r.height].join(' '));
  },

  contract_focused__deps: ['$contractText', 'malloc'],
  contract_focused: function() {
    return contractText(document.activeElement.dataset.name || '');
  },

  // The notice that stands in the window's place, its text and its button's; empty while the
  // window is up.
  contract_closed_notice__deps: ['$contractText', 'malloc'],
  contract_closed_notice: function() {
    var notice = document.querySelector('.forms-web-closed');
    var shown = notice && !document.querySelector('.forms-web-window');
    return contractText(shown ? notice.querySelector('p').textContent + '|' +
                                notice.querySelector('button').textContent : '');
  },

  // The id of the element that holds the window, or the notice in its place.
  contract_host__deps: ['$contractText', 'malloc'],
  contract_host: function() {
    var shown = document.querySelector('.forms-web-window, .forms-web-closed');
    return contractText(shown ? shown.parentElement.id : '');
  },

  // "title|colour" of a text box: its tooltip and the colour of its text.
  contract_problem__deps: ['$contractControl', '$contractText', 'malloc'],
  contract_problem: function(index) {
    var box = contractControl(index);
    return contractText(box.title + '|' + getComputedStyle(box).color);
  },

  contract_done: function(failed) {
    window.korvoTestsDone(failed);
  },
});
