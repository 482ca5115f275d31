<?xml version="1.0" encoding="UTF-8"?>
<!-- Symbol set "s52": its presentation tables, beside this file. -->
<symbol_set id="s52">
  <lookups>lookups.txt</lookups>
  <colours>colours.txt</colours>
  <symbols>symbols.txt</symbols>
</symbol_set>
