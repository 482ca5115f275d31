<?xml version="1.0" encoding="UTF-8"?>
<!-- Symbol set "aio": its presentation tables, beside this file. -->
<symbol_set id="aio">
  <lookups>lookups.txt</lookups>
  <colours>colours.txt</colours>
  <symbols>symbols.txt</symbols>
</symbol_set>
