-- String building and formatting: concatenation, string.format, table.concat, sub and rep.
local parts = {}
for i = 1, 100000 do
  parts[i] = string.format("%d:%s:%5.2f", i, "item", i / 7)
end
local joined = table.concat(parts, ",")
assert(string.len(joined) > 1000000)
local s = ""
for i = 1, 5000 do s = s .. "x" end
assert(string.len(s) == 5000)
local count = 0
for i = 1, 200000 do
  local line = "name" .. i .. "=" .. tostring(i * 3)
  count = count + string.len(string.sub(line, 2, -2))
end
assert(count > 0)
local upper = 0
for i = 1, 50000 do upper = upper + string.len(string.upper(string.rep("ab", 10))) end
assert(upper == 50000 * 20)
