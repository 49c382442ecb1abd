// The floor of the page's CPU over a quiet game (tests/web/bench.mjs puts this script in a copy of
// the game's window: its elements, its style sheets and its fonts, taken from the page once it has
// shown). No module: Start plays a quiet game by hand, writing what the game writes when it is
// left alone. The time-left line each second; every two seconds both prices, the units behind
// them, the spread, its line and the advice frames with the advised button's description; the live
// region says the start, a change of advice, the last thirty and ten seconds and the end. Stop,
// Exit, the deals and the unit boxes do nothing.
(function() {
  'use strict';
  var control = function(name) { return document.querySelector('[data-name="' + name + '"]'); };
  var label = function(name) { return control(name).firstChild; };
  var money = new Intl.NumberFormat('en-US', {style: 'currency', currency: 'USD'});
  var plain = new Intl.NumberFormat('en-US', {maximumFractionDigits: 4, useGrouping: false});
  var announcer = document.querySelector('[aria-live="polite"]');
  var teal = 'rgb(0, 192, 192)';
  var green = 'rgb(0, 255, 0)';
  var timers = [];
  var timeLeft = 0;
  var advice = null;

  var say = function(text) {
    var line = document.createElement('p');
    line.textContent = text;
    announcer.replaceChildren(line);
  };

  var writeTimeLeft = function() {
    var line = 'Time Left: ' + timeLeft + ' sec';
    label('lblTimeLeft').textContent = line;
    if (timeLeft === 30 || timeLeft === 10) say(line);
  };

  // A price between 5 and 100 to the ten-thousandth, as the game draws them.
  var price = function() { return Math.round((Math.random() * 95 + 5) * 10000) / 10000; };

  var beat = function() {
    var ask = price();
    var bid = price();
    label('lblAskPrice').textContent = money.format(ask);
    label('lblAskUnits').textContent = '965';
    label('lblBidPrice').textContent = money.format(bid);
    label('lblBidUnits').textContent = '965';
    var spread = plain.format(Math.round((ask - bid) * 10000) / 10000);
    label('Label7').textContent = spread;
    label('Label8').textContent = 'Bid Ask Spread  =  ' + spread;
    var now = ask - bid > 1 ? 'Buy' : ask - bid < 1 ? 'Sell' : advice;
    if (now === advice) return;
    advice = now;
    control('Shape1').style.backgroundColor = advice === 'Buy' ? green : teal;
    control('Shape2').style.backgroundColor = advice === 'Sell' ? green : teal;
    control('cmdBuy').setAttribute('aria-description', advice === 'Buy' ? 'advised' : '');
    control('cmdSell').setAttribute('aria-description', advice === 'Sell' ? 'advised' : '');
    say(advice + ' advised');
  };

  var stop = function() {
    timers.forEach(clearInterval);
    timers = [];
    ['Label7', 'Label8', 'lblBidPrice', 'lblBidUnits', 'lblAskPrice', 'lblAskUnits'].forEach(
        function(name) { label(name).textContent = ''; });
    control('Shape1').style.backgroundColor = teal;
    control('Shape2').style.backgroundColor = teal;
    label('lblTimeLeft').textContent = 'Time Left:  0 ';
    say('Time Left:  0 ');
  };

  control('Command3').addEventListener('click', function() {
    timers.forEach(clearInterval);
    ['lblCash', 'Label7', 'Label8', 'lblBidPrice', 'lblBidUnits', 'lblAskPrice', 'lblAskUnits']
        .forEach(function(name) { label(name).textContent = ''; });
    advice = null;
    timeLeft = 59;
    writeTimeLeft();
    say(label('lblTimeLeft').textContent);
    timers = [
      setInterval(function() {
        if (timeLeft === 0) return;
        --timeLeft;
        writeTimeLeft();
      }, 1000),
      setInterval(beat, 2000),
      setTimeout(stop, 60000),
    ];
  });
  // The game's page gives the first control in tab order the focus once its window shows.
  control('cmdBuy').focus();
})();
