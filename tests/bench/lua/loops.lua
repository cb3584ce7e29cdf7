-- Numeric loops: arithmetic on locals in nested for loops and a while loop.
local sum = 0
for i = 1, 5000000 do
  sum = sum + i * 2 - 1
end
assert(sum == 5000000 * 5000000)
local x, n = 0, 0
while n < 3000000 do
  n = n + 1
  x = x + n / 2
end
local inner = 0
for i = 1, 1000 do
  for j = 1, 1000 do inner = inner + j - i end
end
assert(inner == 0)
